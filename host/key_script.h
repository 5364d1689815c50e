// The key-script notation shared by the headless host's scripts, --record and the traces.
#pragma once
#include <cstdint>

constexpr int KEY_SCRIPT_MAX = 1 << 20;  // keys in one script

// Parses a UTF-8 key script into keys (scan * 256 + char). Returns the number of keys, or
// with the 1-based line of the fault in *bad_line: KEY_SCRIPT_MALFORMED (an unknown name,
// malformed UTF-8, a character with no Shift-JIS form) or KEY_SCRIPT_TOO_LONG (more than cap
// keys).
constexpr int KEY_SCRIPT_MALFORMED = -1;
constexpr int KEY_SCRIPT_TOO_LONG = -2;
int parse_key_script(const char* text, int length, uint16_t* keys, int cap, int* bad_line);

// Writes one key in script notation (named keys in brackets, '<' as <lt>, '#' as <hash>;
// a key without a name as <xHH>, its character code, or <scanN>, its scan code, which the
// parser takes back, so that a recording replays; only a lone Shift-JIS lead byte, half a
// character, is written as <xHH> and not taken back; a sit-in as <away 2>, <back 2> or
// <resign 2>).
// A Shift-JIS lead byte followed by its trail is one character: pass the trail as next
// (0 otherwise); *used tells whether it was consumed. Returns the length written.
int key_notation(uint16_t key, uint16_t next, char* out, int cap, int* used);

// The PC scan code that goes with a character typed on a US keyboard (0 when none).
uint8_t scan_code_for_char(uint8_t c);
