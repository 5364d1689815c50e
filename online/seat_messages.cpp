/*
 * Writes and reads the short texts a seat sends, and builds the subjects they travel on. Both
 * parsers check the length first, leave numbers to parse_plain_number, and set their output only
 * once everything has passed.
 */
#include "online/seat_messages.h"

#include "online/key_log.h"
#include "online/plain_number.h"

#include <cstdio>

namespace online {

std::string format_key_message(const KeyMessage& key) {
    char text[48];
    std::snprintf(text, sizeof text, "%llu %d", (unsigned long long)key.at, key.code);
    return text;
}

bool parse_key_message(std::string_view text, KeyMessage& out) {
    if (text.size() > MAX_KEY_MESSAGE) return false;
    size_t space = text.find(' ');
    if (space == std::string_view::npos) return false;
    uint64_t at = 0, code = 0;
    // Only the first space separates: in "12 65 1" the second part is "65 1", whose space is no
    // digit, so the message is refused.
    if (!parse_plain_number(text.substr(0, space), UINT64_MAX / 10, at) ||
        !parse_plain_number(text.substr(space + 1), MAX_KEY_CODE, code))
        return false;
    out.at = at;
    out.code = int(code);
    return true;
}

std::string format_hello(uint32_t frame) { return "hello " + std::to_string(frame); }

bool parse_hello(std::string_view text, uint32_t& frame) {
    // A text shorter than six characters fails this comparison, so substr(6) below never starts
    // past the end.
    if (text.size() > MAX_KEY_MESSAGE || text.substr(0, 6) != "hello ") return false;
    uint64_t value = 0;
    if (!parse_plain_number(text.substr(6), 0xFFFFFFFFu, value)) return false;
    frame = uint32_t(value);
    return true;
}

std::string seat_subject(std::string_view game, int seat, std::string_view what) {
    return "rediz." + std::string(game) + "." + std::to_string(seat) + "." + std::string(what);
}

}  // namespace online
