#include "online/key_log_stream.h"

#include <cstdio>

namespace online {

AppendResult append_record(jsCtx* js, const std::string& subject, const std::string& line, uint64_t last_sequence,
                           const std::string& writer, uint64_t& sequence, int wait_ms) {
    natsMsg* msg = nullptr;
    if (natsMsg_Create(&msg, subject.c_str(), nullptr, line.data(), int(line.size())) != NATS_OK)
        return AppendResult::failed;
    // The expectation is on the game's own subject, so that games sharing a stream do not
    // refuse each other's appends; in a stream of one game it is the stream's last sequence.
    char expected[24], id[256];
    std::snprintf(expected, sizeof expected, "%llu", (unsigned long long)last_sequence);
    std::snprintf(id, sizeof id, "%s.%llu.%s", subject.c_str(), (unsigned long long)last_sequence, writer.c_str());
    natsStatus s = natsMsgHeader_Set(msg, "Nats-Expected-Last-Subject-Sequence", expected);
    if (s == NATS_OK) s = natsMsgHeader_Set(msg, "Nats-Msg-Id", id);
    if (s != NATS_OK) {
        natsMsg_Destroy(msg);
        return AppendResult::failed;
    }
    jsPubOptions options;
    jsPubOptions_Init(&options);
    options.MaxWait = wait_ms;
    jsPubAck* ack = nullptr;
    jsErrCode error = jsErrCode(0);
    s = js_PublishMsg(&ack, js, msg, &options, &error);
    natsMsg_Destroy(msg);
    AppendResult result = AppendResult::failed;
    if (s == NATS_OK && ack != nullptr) {
        sequence = ack->Sequence;
        // A duplicate answers this writer's retry of an append that was stored.
        result = AppendResult::appended;
    } else if (error == JSStreamWrongLastSequenceErr) {
        result = AppendResult::refused;
    }
    jsPubAck_Destroy(ack);
    return result;
}

ReadResult read_log(jsCtx* js, const std::string& subject, LogContents& out, int wait_ms) {
    out = LogContents();
    jsSubOptions sub_options;
    jsSubOptions_Init(&sub_options);
    // An ordered consumer: no state on the server to clean up, redelivered in order after a
    // reconnect.
    sub_options.Ordered = true;
    natsSubscription* sub = nullptr;
    jsErrCode error = jsErrCode(0);
    natsStatus s = js_SubscribeSync(&sub, js, subject.c_str(), nullptr, &sub_options, &error);
    if (s != NATS_OK) return ReadResult::failed;
    // Where the log ends now: the last record on this subject. Anything appended after this
    // belongs to another writer and is not read (the next append will be refused).
    jsConsumerInfo* info = nullptr;
    s = natsSubscription_GetConsumerInfo(&info, sub, nullptr, &error);
    uint64_t last = 0;
    ReadResult result = ReadResult::read;
    if (s != NATS_OK || info == nullptr) {
        result = ReadResult::failed;
    } else {
        natsMsg* last_msg = nullptr;
        natsStatus ls = js_GetLastMsg(&last_msg, js, info->Stream, subject.c_str(), nullptr, &error);
        if (ls == NATS_OK) last = natsMsg_GetSequence(last_msg);
        else if (ls != NATS_NOT_FOUND && error != JSNoMessageFoundErr) result = ReadResult::failed;
        natsMsg_Destroy(last_msg);
    }
    jsConsumerInfo_Destroy(info);
    while (result == ReadResult::read && out.last_sequence < last) {
        natsMsg* msg = nullptr;
        if (natsSubscription_NextMsg(&msg, sub, wait_ms) != NATS_OK) {
            result = ReadResult::failed;
            break;
        }
        jsMsgMetaData* meta = nullptr;
        if (natsMsg_GetMetaData(&meta, msg) == NATS_OK && meta != nullptr) {
            out.last_sequence = meta->Sequence.Stream;
            out.lines.emplace_back(natsMsg_GetData(msg), size_t(natsMsg_GetDataLength(msg)));
            jsMsgMetaData_Destroy(meta);
        } else {
            result = ReadResult::failed;
        }
        natsMsg_Destroy(msg);
    }
    natsSubscription_Unsubscribe(sub);
    natsSubscription_Destroy(sub);
    return result;
}

}  // namespace online
