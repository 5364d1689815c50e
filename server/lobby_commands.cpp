/*
 * Carries out the new, status and log commands over NATS and turns each outcome into an exit
 * status, 0 for success and 1 for failure. Creating and listing games take one request to the
 * lobby and one reply, while log reads a game's records through JetStream and converts them to a
 * key script. Both paths connect through the same helper and close their session before the NATS
 * library is closed. Complaints go to stderr, so stdout carries only results that a script can
 * read.
 */
#include "server/lobby_commands.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "files/safe_write.h"
#include "host/key_script.h"
#include "online/link.h"
#include "online/nats_session.h"
#include "server/game_log.h"
#include "server/server_store.h"

namespace {

void say(const std::string& text) { std::fprintf(stderr, "rediz_server: %s\n", text.c_str()); }

// On failure the reason has already been printed, so callers need only return. On success the
// session is the caller's to close with nats_close.
bool connect(const CommandSettings& settings, NatsSession* session, bool jetstream) {
    std::string url = settings.nats;
    if (url.empty()) url = stored_nats_url(settings.store);
    if (url.empty()) url = "nats://127.0.0.1:" + std::to_string(link_default_port);
    std::string secret = settings.secret_file;
    if (secret.empty()) {
        const char* env = std::getenv(lobby_secret_env);
        // A variable that is set but empty counts as unset, so the store's own secret file is
        // used.
        secret = env && *env ? env : lobby_secret_path(settings.store);
    }
    NatsConnectOptions options;
    options.want_jetstream = jetstream;
    options.name = "rediz_server";
    std::string why;
    if (nats_open_lobby(session, url, secret, options, &why) == nats_opened) return true;
    say(why);
    return false;
}

// Sends a request to the lobby and returns its answer; false when none comes.
bool ask_lobby(const CommandSettings& settings, const char* subject, const std::string& payload, std::string* answer) {
    NatsSession session;
    if (!connect(settings, &session, false)) return false;
    natsMsg* msg = nullptr;
    natsStatus s = natsConnection_Request(&msg, session.conn, subject, payload.data(), static_cast<int>(payload.size()),
                                          settings.wait_ms);
    bool ok = s == NATS_OK;
    // The reply is copied by its length, not as a C string, and before the message that owns the
    // bytes is destroyed.
    if (ok) answer->assign(natsMsg_GetData(msg), static_cast<size_t>(natsMsg_GetDataLength(msg)));
    else say(s == NATS_NO_RESPONDERS ? "no lobby answers (is rediz_server run running?)" : "the lobby did not answer");
    // After a failed request msg is still null, which natsMsg_Destroy accepts.
    natsMsg_Destroy(msg);
    nats_close(&session);
    return ok;
}

// Takes the next word as an unsigned decimal; a sign, a letter or a missing word fails and leaves
// *out as it was.
bool read_word_number(std::istringstream& in, long min, long max, long* out) {
    std::string w;
    // Six digits are enough for the largest bound used here, 0xFFFF (65535), and keep strtol far
    // from overflow.
    if (!(in >> w) || w.empty() || w.size() > 6) return false;
    for (char c : w)
        if (c < '0' || c > '9') return false;
    long n = std::strtol(w.c_str(), nullptr, 10);
    if (n < min || n > max) return false;
    *out = n;
    return true;
}

}  // namespace

int command_new(const CommandSettings& settings, const GameOptions& options, bool with_seed) {
    std::string answer;
    int code = 1;
    if (ask_lobby(settings, "rediz.lobby.new", format_game_options(options, with_seed), &answer)) {
        if (answer.rfind("ok ", 0) == 0) {
            // Skips the three characters of "ok " and prints the rest exactly as the lobby sent
            // it.
            std::fputs(answer.c_str() + 3, stdout);
            code = 0;
        } else {
            say(answer.rfind("error ", 0) == 0 ? answer.substr(6) : "the lobby's answer is not understood");
        }
    }
    nats_library_close();
    return code;
}

int command_status(const CommandSettings& settings, bool json) {
    std::string answer;
    int code = 1;
    if (ask_lobby(settings, "rediz.lobby.status", json ? "json" : "text", &answer)) {
        std::fputs(answer.c_str(), stdout);
        // An empty answer prints nothing at all and still counts as success.
        if (!answer.empty() && answer.back() != '\n') std::fputc('\n', stdout);
        code = 0;
    }
    nats_library_close();
    return code;
}

// The first record gives the options and the later ones are read in log order. Both outputs are
// assigned only at the end, so a failure leaves them untouched.
bool log_to_key_script(const std::vector<std::string>& records, std::string* script, std::string* replay_options,
                       std::string* why) {
    GameOptions options;
    if (records.empty() || !parse_options_record(records[0], &options)) {
        *why = "the log does not begin with the game's options";
        return false;
    }
    std::vector<uint16_t> keys;
    // Messages count records from 1 with the options as record 1, so a bad record at i = 1 is
    // reported as record 2.
    for (size_t i = 1; i < records.size(); ++i) {
        std::istringstream in(records[i]);
        std::string kind;
        in >> kind;
        long seat = 0, code = 0;
        if (kind == "key") {
            // The seat is read only to check the record's form; the keys of all seats merge into
            // one sequence.
            if (!read_word_number(in, 0, link_max_seats, &seat) || !read_word_number(in, 0, 0xFFFF, &code)) {
                *why = "record " + std::to_string(i + 1) + " is not a key: " + records[i];
                return false;
            }
            // A peek that found no key is logged as code 0 so that a replay's peek finds none
            // either; at one keyboard that is simply no key.
            if (code != 0) keys.push_back(static_cast<uint16_t>(code));
        } else if (kind == "away" || kind == "back" || kind == "resign") {
            // A seat's coming and going: what the computer did for it is in the keys.
            continue;
        } else {
            *why = "record " + std::to_string(i + 1) + " is of no known kind: " + records[i];
            return false;
        }
    }
    // One key a line keeps the script readable beside the log it came from.
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i) {
        char buf[32];
        int used = 0;
        // The notation of one key can depend on the one after it. The last key gets 0, which no
        // real entry can be because code 0 was dropped above.
        uint16_t next = i + 1 < keys.size() ? keys[i + 1] : 0;
        key_notation(keys[i], next, buf, sizeof buf, &used);
        text += buf;
        text += '\n';
        // When used is set, the line just written covers the next key too; without this step that
        // key would be written twice.
        if (used) ++i;
    }
    *script = text;
    // Language and scenario are added only when they differ from "ja" and "-": 3 players, seed 7
    // and "en" give "--players=3 --seed=7 --lang=en".
    std::string o = "--players=" + std::to_string(options.players) + " --seed=" + std::to_string(options.seed);
    if (options.lang != "ja") o += " --lang=" + options.lang;
    if (options.scenario != "-") o += " --scenario=" + options.scenario;
    *replay_options = o;
    return true;
}

int command_log(const CommandSettings& settings, const std::string& game, const std::string& keys_path) {
    int code = 1;
    NatsSession session;
    if (connect(settings, &session, true)) {
        std::vector<std::string> records;
        std::string why, script, options;
        // The log is converted only if it could be read, so why holds the reason of whichever step
        // failed.
        if (!read_game_log(session.js, game, &records, &why) || !log_to_key_script(records, &script, &options, &why)) {
            say("game " + game + ": " + why);
        } else {
            script = "# the keys of online game " + game + ", replayed by rediz --host=headless --keys=FILE " + options +
                     "\n" + script;
            // The chunk only points into script, which must not change until the write is done.
            WriteChunk chunk = {script.data(), script.size()};
            if (write_file_safely(keys_path.c_str(), &chunk, 1) != 1) {
                say("cannot write " + keys_path);
            } else {
                // Printed only once the file is written, so options on stdout mean that the script
                // is there to replay.
                std::printf("%s\n", options.c_str());
                code = 0;
            }
        }
        nats_close(&session);
    }
    nats_library_close();
    return code;
}
