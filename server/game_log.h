// The lobby's side of the games' key logs in JetStream: the stream that holds them, the
// bucket of the games' states, a new game's first records, and a whole log read back.
#pragma once
#include <nats/nats.h>

#include <string>
#include <vector>

constexpr const char* log_stream_name = "REDIZ_GAME";
constexpr const char* games_bucket_name = "REDIZ_GAMES";

// rediz.GAME.log
std::string game_log_subject(const std::string& game);
// Makes the stream of every game's log (rediz.*.log, file storage) and the bucket of the
// games' states, each with `replicas` copies, when they are not there yet.
bool ensure_log_stream(jsCtx* js, int replicas, std::string* why);
// Appends a new game's first records: the first expects an empty log, each next one the
// last one's sequence, so that nothing is written into a log someone else has begun.
bool append_first_records(jsCtx* js, const std::string& game, const std::vector<std::string>& lines,
                          std::string* why);
// Every record of a game's log, in order; false when the log cannot be read (or is empty).
bool read_game_log(jsCtx* js, const std::string& game, std::vector<std::string>* lines, std::string* why);
// The state a game process keeps in REDIZ_GAMES under the game's id; empty when none.
std::string read_game_state(jsCtx* js, const std::string& game);
