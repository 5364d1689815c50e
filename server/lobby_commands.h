// The commands that ask a running lobby or read the logs: `new`, `status` and `log`. Each
// connects as `rediz` with the lobby's secret file, to --nats or the address the local lobby
// wrote in its store.
#pragma once
#include <string>

#include "server/game_options.h"

struct CommandSettings {
    std::string store;
    std::string nats;         // empty: the store's nats.url, else nats://127.0.0.1:4222
    std::string secret_file;  // empty: $REDIZ_NATS_SECRET_FILE, else STORE/lobby.secret
    int wait_ms = 15000;      // for the lobby's answer
};

// Prints the game's id, then one link a seat. The program's exit status.
int command_new(const CommandSettings& settings, const GameOptions& options, bool with_seed);
// Prints each game (or, with json, a JSON list of objects). 0 once the lobby answers.
int command_status(const CommandSettings& settings, bool json);
// Writes the game's keys as a key script to keys_path and prints the options that replay it.
int command_log(const CommandSettings& settings, const std::string& game, const std::string& keys_path);

// The key script of a log's records and the options that replay it; false and *why for a
// log that does not begin with its options or holds a record of no known form.
bool log_to_key_script(const std::vector<std::string>& records, std::string* script, std::string* replay_options,
                       std::string* why);
