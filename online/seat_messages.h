// What a seat sends the game process: a key ("AT KEY") and a hello ("hello FRAME"). Both are
// short text; anything else on those subjects is not a message of ours and is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace online {

// The longest key message a game process reads; longer ones are dropped unread.
constexpr size_t MAX_KEY_MESSAGE = 32;

struct KeyMessage {
    uint64_t at = 0;  // the number of key records in the log the key follows
    int code = 0;     // scan × 256 + character
};

std::string format_key_message(const KeyMessage& key);
bool parse_key_message(std::string_view text, KeyMessage& out);

std::string format_hello(uint32_t frame);
bool parse_hello(std::string_view text, uint32_t& frame);

// rediz.GAME.SEAT.key, rediz.GAME.SEAT.hello, rediz.GAME.SEAT.screen
std::string seat_subject(std::string_view game, int seat, std::string_view what);

}  // namespace online
