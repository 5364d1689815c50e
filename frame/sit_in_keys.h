// The sit-ins that come between two keys: a seat whose player is away (the computer plays for
// him), back again, or resigned for good. Each travels in the hosts' key stream as a code no
// keyboard makes (scan code 0xFF with a character), so that a key script, a recording and an
// online game's log all hold it in its place among the keys; the host layer takes it out and
// gives it to the game, which never reads it as a key. In a key script it is written <away 2>,
// <back 2>, <resign 2>.
#pragma once
#include <cstdint>

constexpr int SIT_IN_AWAY = 1;
constexpr int SIT_IN_BACK = 2;
constexpr int SIT_IN_RESIGN = 3;
// The seats a sit-in can name: the hot-seat game's players (tables/ ties the two).
constexpr int SIT_IN_SEATS = 8;

inline constexpr const char* sit_in_names[] = {nullptr, "away", "back", "resign"};

constexpr uint8_t SIT_IN_SCAN = 0xFF;

constexpr uint16_t sit_in_key(int kind, int seat) {
    return static_cast<uint16_t>(SIT_IN_SCAN << 8 | kind << 4 | seat);
}
constexpr int sit_in_kind(uint16_t key) { return (key >> 4) & 0x0F; }
constexpr int sit_in_seat(uint16_t key) { return key & 0x0F; }
constexpr bool is_sit_in_key(uint16_t key) {
    return (key >> 8) == SIT_IN_SCAN && sit_in_kind(key) >= SIT_IN_AWAY && sit_in_kind(key) <= SIT_IN_RESIGN &&
           sit_in_seat(key) >= 1 && sit_in_seat(key) <= SIT_IN_SEATS;
}
