// The message history every host keeps for itself: F1 shows the text lines that left the
// screen over the whole screen; the program sees neither F1 nor the keys read while the
// history is open, and gets its screen back as it was.
#pragma once
#include <cstdint>

constexpr uint16_t HISTORY_KEY = 0x3B00;  // F1

// When key is the history key: shows the history, reads keys with take_key (which neither
// records nor shows them to the program) until F1 or ESC, puts the screen back and returns
// true, the key used up. Returns false for every other key.
bool history_overlay_claims(uint16_t key, uint16_t (*take_key)());
