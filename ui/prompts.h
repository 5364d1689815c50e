// The game's two prompts: a number typed and confirmed, or one digit that answers at once.
// Both return -1 on ESC; the S key switches the speaker signals at any prompt.
#pragma once
#include <cstdint>

int16_t input_number(int lo, int hi);
int16_t input_choice(int lo, int hi);
