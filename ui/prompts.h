// The game's two prompts: a number typed and confirmed, or one digit that answers at once.
// Both return -1 on ESC; the S key switches the speaker signals at any prompt.
#pragma once
#include <cstdint>

int16_t input_number(int lo, int hi);
int16_t input_choice(int lo, int hi);
// input_choice that also answers to the named keys keys[0..count) (scan * 256, no character):
// the one pressed returns -2 - its index. Every other key is taken as input_choice takes it.
int16_t input_choice_or_keys(int lo, int hi, const uint16_t* keys, int count);
