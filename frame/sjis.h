// Shift-JIS (CP932) character tables and glyphs, generated at build time from the system's
// converter and the Unifont Japanese glyphs, so nothing is loaded at run time.
#pragma once
#include <cstdint>

inline bool sjis_is_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc); }
inline bool sjis_is_trail(uint8_t b) { return b >= 0x40 && b <= 0xfc && b != 0x7f; }

// code: a single byte (< 0x100) or lead * 256 + trail. 0 when the code has no character.
uint32_t sjis_to_unicode(uint16_t code);
// 0 when the character has no Shift-JIS form.
uint16_t unicode_to_sjis(uint32_t codepoint);

// The 16-row glyph of a code: 16 bytes for a single-byte character (8 wide), 32 bytes for a
// double-byte one (16 wide, two bytes a row, left byte first). Never null: a code without a
// glyph gets a box.
const uint8_t* sjis_glyph16(uint16_t code);
// The 8-row rendering that text cells light on the plane, from the 16-row glyph.
// For a double-byte code, half 0 is the left cell and half 1 the right one.
void sjis_glyph8(uint16_t code, int half, uint8_t out[8]);

// UTF-8 helpers. utf8_encode writes at most 4 bytes and returns their number.
int utf8_encode(uint32_t codepoint, char* out);
// Decodes one character at s (n bytes available); returns its length, 0 on a malformed byte.
int utf8_decode(const char* s, int n, uint32_t* codepoint);
// Converts a Shift-JIS string to UTF-8 (out always terminated); returns the length.
int sjis_to_utf8(const char* sjis, char* out, int cap);
// Converts UTF-8 to Shift-JIS (characters without a form become '?'); returns the length.
int utf8_to_sjis(const char* utf8, char* out, int cap);
