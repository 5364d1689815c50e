// The records of an online game's key log: one line of text a record, the game's options
// first, then every key the game took and every change of a seat's hands. The log is the
// game: a game process rebuilds its game by replaying these, and `rediz_server log` turns
// them into a hot-seat key script, so a record that does not parse is refused whole rather
// than half-read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace online {

constexpr int MAX_SEATS = 8;
// A key is the PC's scan code × 256 + its character.
constexpr int MAX_KEY_CODE = 0xFFFF;
// The longest grace time a game may be given: a week.
constexpr int MAX_GRACE_SECONDS = 7 * 24 * 3600;
constexpr int DEFAULT_GRACE_SECONDS = 600;

// The options a game is created with; its first record.
struct GameOptions {
    int players = 1;             // 1..MAX_SEATS
    uint32_t seed = 0;           // drawn by the server from the system's random source
    int temper = 1;              // the computer's temper, 1 or 2
    std::string lang = "ja";     // the language of the texts every seat sees
    std::string scenario = "-";  // a scenario's name, "-" for the default one
    int grace = DEFAULT_GRACE_SECONDS;
};

enum class RecordKind { options, key, away, back, resign };

struct LogRecord {
    RecordKind kind = RecordKind::key;
    int seat = 0;         // key: 0 (the server's answer to a title question) or 1..players; else 1..
    int code = 0;         // key: its code
    GameOptions options;  // options
};

// One record's line (no newline).
std::string format_record(const LogRecord& record);
// The record of a line; false, leaving `out` unspecified, for anything that is not exactly
// a record's form (unknown words, a number out of range or with a sign or leading zero, a
// field missing, repeated or out of order, trailing text).
bool parse_record(std::string_view line, LogRecord& out);

LogRecord key_record(int seat, int code);
LogRecord seat_record(RecordKind kind, int seat);
LogRecord options_record(const GameOptions& options);

// The subject of a game's log: rediz.GAME.log.
std::string log_subject(std::string_view game);
// A game id is 12 lowercase hex digits.
bool valid_game_id(std::string_view game);

}  // namespace online
