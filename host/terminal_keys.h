// Turning what a terminal sends (bytes, UTF-8, escape sequences) into PC keys
// (scan * 256 + char).
#pragma once
#include <cstdint>

// Decodes keys from in[0..n). Keys go to keys[] (at most cap; *count gets their number).
// Returns the number of bytes used. When the bytes end inside an escape sequence or a UTF-8
// character and `final` is false, that tail is left for later (more may be on the way);
// with `final` a lone ESC is the Esc key and an unfinished character is dropped.
int terminal_decode_keys(const uint8_t* in, int n, bool final, uint16_t* keys, int cap, int* count);
