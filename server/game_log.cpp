/*
 * Keeps each game's records as messages on a NATS subject of its own, all in one file-backed
 * stream, with the newest state of each game in a key-value bucket. ensure_log_stream makes both,
 * and the other functions need them to exist. append_first_records opens a log by stating which
 * sequence it expects to be last, and read_game_log replays it from the start. Failures come back
 * as false with a sentence in *why, except in read_game_state.
 */
#include "server/game_log.h"

std::string game_log_subject(const std::string& game) { return "rediz." + game + ".log"; }

// Looks first and creates only on NATS_NOT_FOUND, so an existing stream or bucket keeps its own
// settings, its number of copies included.
bool ensure_log_stream(jsCtx* js, int replicas, std::string* why) {
    jsErrCode code = static_cast<jsErrCode>(0);
    jsStreamInfo* info = nullptr;
    natsStatus s = js_GetStreamInfo(&info, js, log_stream_name, nullptr, &code);
    jsStreamInfo_Destroy(info);
    if (s == NATS_NOT_FOUND) {
        jsStreamConfig config;
        jsStreamConfig_Init(&config);
        const char* subjects[] = {"rediz.*.log"};
        config.Name = log_stream_name;
        config.Subjects = subjects;
        config.SubjectsLen = 1;
        config.Storage = js_FileStorage;
        config.Replicas = replicas;
        // Two writers' retries of one append are told apart by their message ids for this long.
        config.Duplicates = static_cast<int64_t>(120) * 1000 * 1000 * 1000;
        s = js_AddStream(&info, js, &config, nullptr, &code);
        jsStreamInfo_Destroy(info);
    }
    if (s != NATS_OK) {
        *why = std::string("cannot make the stream of the key logs: ") + natsStatus_GetText(s) +
               " (JetStream error " + std::to_string(static_cast<int>(code)) + ")";
        return false;
    }
    kvStore* kv = nullptr;
    s = js_KeyValue(&kv, js, games_bucket_name);
    if (s == NATS_NOT_FOUND) {
        kvConfig config;
        kvConfig_Init(&config);
        config.Bucket = games_bucket_name;
        // Only the newest state of each game is kept.
        config.History = 1;
        config.StorageType = js_FileStorage;
        config.Replicas = replicas;
        s = js_CreateKeyValue(&kv, js, &config);
    }
    kvStore_Destroy(kv);
    if (s != NATS_OK) {
        *why = std::string("cannot make the bucket of the games' states: ") + natsStatus_GetText(s);
        return false;
    }
    return true;
}

bool append_first_records(jsCtx* js, const std::string& game, const std::vector<std::string>& lines,
                          std::string* why) {
    std::string subject = game_log_subject(game);
    uint64_t last = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        jsPubOptions options;
        jsPubOptions_Init(&options);
        options.MaxWait = 5000;
        // Sequences are counted over the whole stream, which all games share, so a game's own can
        // jump: if its first record gets 41 and another game writes 42, the second record still
        // expects 41 as the last on its subject and may itself become 43. A foreign record on this
        // subject in between makes the publish fail.
        if (i == 0) options.ExpectNoMessage = true;
        else options.ExpectLastSubjectSeq = last;
        jsPubAck* ack = nullptr;
        jsErrCode code = static_cast<jsErrCode>(0);
        natsStatus s = js_Publish(&ack, js, subject.c_str(), lines[i].data(), static_cast<int>(lines[i].size()),
                                  &options, &code);
        // No responders means that nobody took the request, so it is sent again, with pauses that
        // add up to 40 × 100 ms, or 4 s.
        for (int tries = 0; s == NATS_NO_RESPONDERS && tries < 40; ++tries) {
            nats_Sleep(100);
            s = js_Publish(&ack, js, subject.c_str(), lines[i].data(), static_cast<int>(lines[i].size()), &options,
                           &code);
        }
        if (s != NATS_OK) {
            *why = "cannot write the game's log: " + std::string(natsStatus_GetText(s));
            jsPubAck_Destroy(ack);
            return false;
        }
        last = ack->Sequence;
        jsPubAck_Destroy(ack);
    }
    return true;
}

bool read_game_log(jsCtx* js, const std::string& game, std::vector<std::string>* lines, std::string* why) {
    std::string subject = game_log_subject(game);
    jsSubOptions options;
    jsSubOptions_Init(&options);
    options.Stream = log_stream_name;
    options.Ordered = true;
    options.Config.DeliverPolicy = js_DeliverAll;
    natsSubscription* sub = nullptr;
    jsErrCode code = static_cast<jsErrCode>(0);
    natsStatus s = js_SubscribeSync(&sub, js, subject.c_str(), nullptr, &options, &code);
    // JetStream does not answer for a moment while its server reloads its configuration
    // (as it does for every new game): ask again for a while.
    for (int tries = 0; s == NATS_NO_RESPONDERS && tries < 40; ++tries) {
        nats_Sleep(100);
        s = js_SubscribeSync(&sub, js, subject.c_str(), nullptr, &options, &code);
    }
    if (s != NATS_OK) {
        *why = "cannot read the game's log: " + std::string(natsStatus_GetText(s));
        return false;
    }
    lines->clear();
    bool ended = false;
    while (!ended) {
        natsMsg* msg = nullptr;
        s = natsSubscription_NextMsg(&msg, sub, 2000);
        if (s != NATS_OK) break;
        lines->emplace_back(natsMsg_GetData(msg), static_cast<size_t>(natsMsg_GetDataLength(msg)));
        jsMsgMetaData* meta = nullptr;
        if (natsMsg_GetMetaData(&meta, msg) == NATS_OK) {
            // NumPending counts the records still to come: with three in the log it reads 2, 1, 0,
            // and the 0 ends the loop without waiting out the 2 s timeout. Only that 0 counts as
            // success; a timeout before it leaves *lines partly filled and returns false.
            ended = meta->NumPending == 0;
            jsMsgMetaData_Destroy(meta);
        }
        natsMsg_Destroy(msg);
    }
    natsSubscription_Unsubscribe(sub);
    natsSubscription_Destroy(sub);
    if (!ended) {
        *why = lines->empty() ? "the game has no log (a wrong id?)" : "the game's log ended before its last record";
        return false;
    }
    return true;
}

// A bucket that cannot be opened, an unknown game and an empty value all give an empty string,
// which parse_game_state turns into a state without year or seats.
std::string read_game_state(jsCtx* js, const std::string& game) {
    kvStore* kv = nullptr;
    if (js_KeyValue(&kv, js, games_bucket_name) != NATS_OK) return "";
    kvEntry* entry = nullptr;
    std::string value;
    if (kvStore_Get(&entry, kv, game.c_str()) == NATS_OK) value = kvEntry_ValueString(entry);
    kvEntry_Destroy(entry);
    kvStore_Destroy(kv);
    return value;
}
