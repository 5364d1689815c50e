/*
 * Writes log records as lines of text and reads such lines back. Reading eats the line word by
 * word from a string_view that shrinks from the front, so the order of the calls fixes the order
 * of the fields, and both record parsers end by demanding that nothing is left. Writing checks no
 * ranges: a record with a value outside them still gives a line, which parse_record then refuses.
 * Nothing is kept between calls.
 */
#include "online/key_log.h"

#include <cstdio>

#include "online/plain_number.h"

namespace online {
namespace {

// min must not be negative: it is compared as uint64_t, where -1 would become a huge bound that
// refuses every number. out is written only on success.
bool parse_int(std::string_view text, int min, int max, int& out) {
    uint64_t value = 0;
    if (!parse_plain_number(text, uint64_t(max), value) || value < uint64_t(min)) return false;
    out = int(value);
    return true;
}

// Splits off the next word (separated by exactly one space); false at the end.
bool next_word(std::string_view& rest, std::string_view& word) {
    if (rest.empty()) return false;
    size_t space = rest.find(' ');
    word = rest.substr(0, space);
    // For "key 2 7181" word is "key" and rest "2 7181". Both are views into the caller's text, so
    // that text must outlive them.
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    // "a  b" or a trailing space would leave an empty word: not a record's form.
    return !word.empty() && (space == std::string_view::npos || !rest.empty());
}

// "name=value" with the expected name.
bool named_value(std::string_view& rest, std::string_view name, std::string_view& value) {
    std::string_view word;
    if (!next_word(rest, word)) return false;
    // The size test comes first so that word[name.size()] is inside the word. "lang=" passes with
    // an empty value, which valid_lang then refuses.
    if (word.size() <= name.size() || word.substr(0, name.size()) != name || word[name.size()] != '=')
        return false;
    value = word.substr(name.size() + 1);
    return true;
}

bool valid_lang(std::string_view lang) {
    if (lang.size() < 2 || lang.size() > 8) return false;
    for (char c : lang)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// A scenario is named by a plain file name: no path, nothing a shell or the record's own
// spaces would read differently.
bool valid_scenario(std::string_view name) {
    // Must come before the next test, which refuses a leading '-'.
    if (name == "-") return true;
    if (name.empty() || name.size() > 64 || name[0] == '.' || name[0] == '-') return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// Reads the fields in the order format_record writes them; a field added to one must be added at
// the same place in the other. Fields before a bad one are already stored in out when this returns
// false.
bool parse_options(std::string_view rest, GameOptions& out) {
    std::string_view value;
    uint64_t seed = 0;
    if (!named_value(rest, "players", value) || !parse_int(value, 1, MAX_SEATS, out.players)) return false;
    // The seed uses all 32 bits, more than parse_int's int limit can express, so it is parsed as
    // 64 bits and narrowed after the check.
    if (!named_value(rest, "seed", value) || !parse_plain_number(value, 0xFFFFFFFFu, seed)) return false;
    out.seed = uint32_t(seed);
    if (!named_value(rest, "temper", value) || !parse_int(value, 1, 2, out.temper)) return false;
    if (!named_value(rest, "lang", value) || !valid_lang(value)) return false;
    out.lang = std::string(value);
    if (!named_value(rest, "scenario", value) || !valid_scenario(value)) return false;
    out.scenario = std::string(value);
    if (!named_value(rest, "grace", value) || !parse_int(value, 0, MAX_GRACE_SECONDS, out.grace)) return false;
    return rest.empty();
}

}  // namespace

LogRecord key_record(int seat, int code) {
    LogRecord r;
    r.kind = RecordKind::key;
    r.seat = seat;
    r.code = code;
    return r;
}

LogRecord seat_record(RecordKind kind, int seat) {
    LogRecord r;
    r.kind = kind;
    r.seat = seat;
    return r;
}

LogRecord options_record(const GameOptions& options) {
    LogRecord r;
    r.kind = RecordKind::options;
    r.options = options;
    return r;
}

std::string format_record(const LogRecord& record) {
    // With values that parse_options accepts, the longest line is 143 characters (53 fixed, 90 of
    // values). Longer text would be cut by snprintf without notice.
    char line[256];
    switch (record.kind) {
        case RecordKind::options: {
            const GameOptions& o = record.options;
            std::snprintf(line, sizeof line, "options players=%d seed=%u temper=%d lang=%s scenario=%s grace=%d",
                          o.players, unsigned(o.seed), o.temper, o.lang.c_str(), o.scenario.c_str(), o.grace);
            break;
        }
        case RecordKind::key: std::snprintf(line, sizeof line, "key %d %d", record.seat, record.code); break;
        case RecordKind::away: std::snprintf(line, sizeof line, "away %d", record.seat); break;
        case RecordKind::back: std::snprintf(line, sizeof line, "back %d", record.seat); break;
        case RecordKind::resign: std::snprintf(line, sizeof line, "resign %d", record.seat); break;
    }
    return line;
}

bool parse_record(std::string_view line, LogRecord& out) {
    std::string_view rest = line, word;
    if (!next_word(rest, word)) return false;
    // Fields that the record's kind does not use are left at their defaults, whatever out held
    // before.
    out = LogRecord();
    if (word == "options") {
        out.kind = RecordKind::options;
        return parse_options(rest, out.options);
    }
    if (word == "key") {
        out.kind = RecordKind::key;
        std::string_view seat, code;
        // Both words are split off and the end is checked before any number is converted, so "key
        // 2 7181 5" fails with seat and code still 0. "key 2 7181" gives seat 2 and code 7181,
        // which is 28 * 256 + 13, the Enter key.
        return next_word(rest, seat) && next_word(rest, code) && rest.empty() &&
               parse_int(seat, 0, MAX_SEATS, out.seat) && parse_int(code, 0, MAX_KEY_CODE, out.code);
    }
    if (word == "away") out.kind = RecordKind::away;
    else if (word == "back") out.kind = RecordKind::back;
    else if (word == "resign") out.kind = RecordKind::resign;
    else return false;
    std::string_view seat;
    return next_word(rest, seat) && rest.empty() && parse_int(seat, 1, MAX_SEATS, out.seat);
}

// The id is put in unchecked. One that valid_game_id accepts holds no dot, so it stays a single
// token of the NATS subject.
std::string log_subject(std::string_view game) { return "rediz." + std::string(game) + ".log"; }

bool valid_game_id(std::string_view game) {
    if (game.size() != 12) return false;
    for (char c : game)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace online
