/*
 * Turns a terminal's byte stream into key codes in one pass, looking at the byte at hand to choose
 * between an escape sequence, an ASCII character and a UTF-8 character. The small helpers map a
 * complete sequence to a key and return 0 when it has none, which the main loop swallows without
 * output. No state is kept between calls: an incomplete tail is simply not counted as used, so the
 * caller must present those bytes again with more behind them.
 */
#include "host/terminal_keys.h"

#include "host/key_script.h"
#include "frame/named_keys.h"
#include "frame/sjis.h"

namespace {

constexpr uint16_t KEY_UP = key_code("up"), KEY_DOWN = key_code("down"), KEY_LEFT = key_code("left"),
                   KEY_RIGHT = key_code("right"), KEY_HOME = key_code("home"), KEY_END = key_code("end"),
                   KEY_PGUP = key_code("pgup"), KEY_PGDN = key_code("pgdn"), KEY_INS = key_code("ins"),
                   KEY_DEL = key_code("del");
constexpr uint16_t KEY_ESCAPE = key_code("esc"), KEY_RETURN = key_code("enter"), KEY_BACK = key_code("bs");

uint16_t function_key(int n) { return function_key_code(n); }

// The scan code goes in the high byte and the character in the low one.
uint16_t char_key(uint8_t c) { return static_cast<uint16_t>(scan_code_for_char(c) << 8 | c); }

// The key of "ESC [ params final"; 0 for sequences that are not keys.
uint16_t csi_key(int first_param, uint8_t final_byte) {
    // A letter settles the key whatever the parameters, so ESC [ 1 ; 5 A is still Up; only '~'
    // needs the number.
    switch (final_byte) {
    case 'A': return KEY_UP;
    case 'B': return KEY_DOWN;
    case 'C': return KEY_RIGHT;
    case 'D': return KEY_LEFT;
    case 'H': return KEY_HOME;
    case 'F': return KEY_END;
    case 'P': return function_key(1);
    case 'Q': return function_key(2);
    case 'R': return function_key(3);
    case 'S': return function_key(4);
    case '~': break;
    default: return 0;
    }
    switch (first_param) {
    case 1: case 7: return KEY_HOME;
    case 2: return KEY_INS;
    case 3: return KEY_DEL;
    case 4: case 8: return KEY_END;
    case 5: return KEY_PGUP;
    case 6: return KEY_PGDN;
    // The numbering skips 16, hence two offsets: 15 - 10 gives F5 and 17 - 11 gives F6.
    case 11: case 12: case 13: case 14: case 15: return function_key(first_param - 10);
    case 17: case 18: case 19: case 20: case 21: return function_key(first_param - 11);
    default: return 0;
    }
}

// The key of "ESC O x" (the cursor and keypad keys in application mode).
uint16_t ss3_key(uint8_t c) {
    switch (c) {
    case 'A': return KEY_UP;
    case 'B': return KEY_DOWN;
    case 'C': return KEY_RIGHT;
    case 'D': return KEY_LEFT;
    case 'H': return KEY_HOME;
    case 'F': return KEY_END;
    case 'P': case 'Q': case 'R': case 'S': return function_key(c - 'P' + 1);
    case 'M': return KEY_RETURN;
    default: break;
    }
    // The keypad's 'p' to 'y' stand for the digits 0 to 9, so 's' becomes '3'.
    if (c >= 'p' && c <= 'y') return char_key(static_cast<uint8_t>('0' + (c - 'p')));
    return 0;
}

int utf8_length(uint8_t lead) {
    // Continuation bytes (0x80 to 0xBF) cannot start a character, and 0xC0 and 0xC1 would only
    // begin overlong forms.
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF5) return 4;
    return 0;
}

}  // namespace

int terminal_decode_keys(const uint8_t* in, int n, bool final, uint16_t* keys, int cap, int* count) {
    int i = 0, k = 0;
    auto emit = [&](uint16_t key) {
        if (key && k < cap) keys[k++] = key;
    };
    while (i < n && k < cap) {
        uint8_t c = in[i];
        if (c == 0x1B) {
            if (i + 1 >= n) {
                // Leaves the outer loop with i still on the ESC, so the return value excludes it.
                if (!final) break;
                emit(KEY_ESCAPE);
                ++i;
                continue;
            }
            uint8_t next = in[i + 1];
            if (next == '[') {
                int j = i + 2;
                if (j < n && in[j] == '[') {  // the Linux console's F1-F5: ESC [ [ A..E
                    if (j + 1 >= n) {
                        if (!final) break;
                        emit(KEY_ESCAPE);
                        ++i;
                        continue;
                    }
                    uint8_t f = in[j + 1];
                    // Another letter gives no key, but its four bytes are still consumed.
                    if (f >= 'A' && f <= 'E') emit(function_key(f - 'A' + 1));
                    i = j + 2;
                    continue;
                }
                // No key has a parameter above two digits: a longer one stays above them
                // all (PARAM_CAP), never growing past an int.
                constexpr int PARAM_CAP = 1000;
                int param = -1;
                bool first = true;
                // Only digits before the first ';' count, so modifiers are ignored. For "15~"
                // param goes from -1 to 1 to 15.
                while (j < n && in[j] >= 0x20 && in[j] <= 0x3F) {
                    if (in[j] >= '0' && in[j] <= '9' && first)
                        param = param >= PARAM_CAP ? PARAM_CAP : (param < 0 ? 0 : param * 10) + (in[j] - '0');
                    else if (in[j] == ';') first = false;
                    ++j;
                }
                if (j >= n) {
                    if (!final) break;
                    emit(KEY_ESCAPE);  // an unfinished sequence: the Esc key, then the rest as typed
                    ++i;
                    continue;
                }
                if (in[j] >= 0x40 && in[j] <= 0x7E) {
                    emit(csi_key(param, in[j]));
                    i = j + 1;
                } else {
                    // The byte cannot end a sequence, so only the ESC is consumed and the rest is
                    // read afresh.
                    emit(KEY_ESCAPE);
                    ++i;
                }
                continue;
            }
            if (next == 'O') {
                if (i + 2 >= n) {
                    if (!final) break;
                    emit(KEY_ESCAPE);
                    ++i;
                    continue;
                }
                emit(ss3_key(in[i + 2]));
                i += 3;
                continue;
            }
            emit(KEY_ESCAPE);  // Esc, or Alt held with a key: the key follows on its own
            ++i;
            continue;
        }
        if (c < 0x80) {
            ++i;
            // Return and Backspace must be tested before the control range below, which also
            // covers 8, 10 and 13. There, byte 3 gets the scan code of 'c' with 3 as its
            // character.
            if (c == 13 || c == 10) emit(KEY_RETURN);
            else if (c == 127 || c == 8) emit(KEY_BACK);
            else if (c >= 0x20 || c == 9) emit(char_key(c));
            else if (c >= 1 && c <= 26) emit(static_cast<uint16_t>(scan_code_for_char(static_cast<uint8_t>('a' + c - 1)) << 8 | c));
            continue;
        }
        int len = utf8_length(c);
        if (len == 0) {
            ++i;
            continue;
        }
        if (i + len > n) {
            if (!final) break;
            i = n;
            continue;
        }
        uint32_t cp = 0;
        int used = utf8_decode(reinterpret_cast<const char*>(in + i), len, &cp);
        // Malformed bytes are skipped one at a time, so decoding can pick up at the next valid
        // lead.
        if (used <= 0) {
            ++i;
            continue;
        }
        i += used;
        uint16_t code = unicode_to_sjis(cp);
        // A double-byte character fills two entries with scan code 0: U+3042 is 0x82A0 and gives
        // 0x82, then 0xA0. If only one entry is free, its bytes are handed back so that the pair
        // is never split.
        if (code > 0xFF) {
            if (k + 2 > cap) {
                i -= used;
                break;
            }
            emit(static_cast<uint16_t>(code >> 8));
            emit(static_cast<uint16_t>(code & 0xFF));
        } else if (code) {
            emit(code);
        }
    }
    *count = k;
    // Less than n when a tail was held back or keys[] filled up.
    return i;
}
