/*
 * Translates between key text and 16-bit keys, the scan code in the high byte and the character in
 * the low one. parse_key_script walks a whole text once, looking a bracketed name up among the
 * named keys, then the coded forms, then the sit-ins, and takes bare characters through Unicode to
 * Shift-JIS. key_notation goes the other way, one key per call, and brackets what the parser would
 * skip or misread if it stood bare. The lookup helpers return 0 for "no such key", which lets the
 * parser try them in turn.
 */
#include "host/key_script.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "frame/named_keys.h"
#include "frame/sit_in_keys.h"
#include "frame/sjis.h"

namespace {

// The two forms a recording writes for keys that have no name: <xHH>, a character code
// without a scan code (a control letter, a byte that is no character), and <scanN>, a scan
// code without a character. 0 when name is neither.
uint16_t coded_key(const char* name) {
    // Gives 0 for no digits, a wrong digit, too many digits or a value above 255, so a bad number
    // and a zero look alike to the caller. Lower-case hex is enough because the parser lowers
    // names first: <x7F> arrives here as x7f.
    auto digits = [](const char* s, int base, int max_len) {
        int v = 0, len = 0;
        for (; s[len]; ++len) {
            int d = std::isdigit(static_cast<unsigned char>(s[len])) ? s[len] - '0'
                    : base == 16 && s[len] >= 'a' && s[len] <= 'f' ? s[len] - 'a' + 10
                                                                  : -1;
            if (d < 0 || len >= max_len) return 0;
            v = v * base + d;
        }
        return len > 0 && v <= 255 ? v : 0;
    };
    if (name[0] == 'x' && std::strlen(name) == 3) {
        int code = digits(name + 1, 16, 2);
        // A code that has a character or a name of its own is written that way, never so; and
        // a lone lead byte is refused, since the key after it would read as its trail.
        bool own_form = (code >= 0x20 && code < 0x7F) || code == 8 || code == 9 || code == 10 ||
                        code == 13 || code == 27 || (code >= 0xA1 && code <= 0xDF) ||
                        sjis_is_lead(static_cast<uint8_t>(code));
        return static_cast<uint16_t>(own_form ? 0 : code);
    }
    // The decimal number becomes the high byte: scan59 gives 59 << 8 = 0x3B00.
    if (std::strncmp(name, "scan", 4) == 0) return static_cast<uint16_t>(digits(name + 4, 10, 3) << 8);
    return 0;
}

// A sit-in between two keys, "away 2", "back 2" or "resign 2" (one space, a seat 1-8); 0 when
// name is none.
uint16_t sit_in_named(const char* name) {
    for (int kind = SIT_IN_AWAY; kind <= SIT_IN_RESIGN; ++kind) {
        size_t n = std::strlen(sit_in_names[kind]);
        if (std::strncmp(name, sit_in_names[kind], n) != 0 || name[n] != ' ') continue;
        const char* seat = name + n + 1;
        // One digit must end the name, so "away 12" is refused although it starts with a valid
        // seat.
        if (seat[0] < '1' || seat[0] > '0' + SIT_IN_SEATS || seat[1] != 0) return 0;
        return sit_in_key(kind, seat[0] - '0');
    }
    return 0;
}

}  // namespace

// Adds the character's index in its keyboard row to the scan code of that row's first key. Plain
// and shifted characters share a code: 'w' and 'W' both stand at index 1 of the second row, giving
// 0x10 + 1 = 0x11.
uint8_t scan_code_for_char(uint8_t c) {
    static const char rows[][14] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "zxcvbnm,./"};
    static const char shifted[][14] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "ZXCVBNM<>?"};
    static const uint8_t first[] = {0x02, 0x10, 0x1E, 0x2C};
    switch (c) {
        case 27: return static_cast<uint8_t>(key_scan("esc"));
        case 8: return static_cast<uint8_t>(key_scan("bs"));
        case 9: return static_cast<uint8_t>(key_scan("tab"));
        case 13: case 10: return static_cast<uint8_t>(key_scan("enter"));
        case ' ': return static_cast<uint8_t>(key_scan("space"));
        case '\\': case '|': return 0x2B;
        default: break;
    }
    // strchr also matches the closing zero of a string, so without this a 0 would get a scan code
    // from the first row.
    if (c == 0) return 0;
    for (int r = 0; r < 4; ++r) {
        if (const char* p = std::strchr(rows[r], c)) return static_cast<uint8_t>(first[r] + (p - rows[r]));
        if (const char* p = std::strchr(shifted[r], c)) return static_cast<uint8_t>(first[r] + (p - shifted[r]));
    }
    return 0;
}

// Line ends yield no key, so Enter has to be written as <enter>. On failure keys may already hold
// the part parsed so far; bad_line is written only then.
int parse_key_script(const char* text, int length, uint16_t* keys, int cap, int* bad_line) {
    int n = 0, line = 1;
    bool line_start = true;
    bool too_long = false;
    auto fail = [&]() {
        *bad_line = line;
        return too_long ? KEY_SCRIPT_TOO_LONG : KEY_SCRIPT_MALFORMED;
    };
    // Setting too_long here lets fail() tell a full buffer from a malformed script, since both
    // reach it the same way.
    auto push = [&](uint16_t k) {
        if (n >= cap) {
            too_long = true;
            return false;
        }
        keys[n++] = k;
        return true;
    };
    for (int i = 0; i < length;) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            line_start = true;
            ++i;
            continue;
        }
        if (c == '\r') {
            ++i;
            continue;
        }
        // Only a '#' that begins a line opens a comment; later in the line it is a key. The skip
        // stops at the newline itself, which the branch above must still see to count the line.
        if (line_start && c == '#') {
            while (i < length && text[i] != '\n') ++i;
            continue;
        }
        line_start = false;
        if (c == '<') {
            int j = i + 1;
            char name[16];
            int len = 0;
            // A name of more than 15 characters stops short of its '>' and fails the test below,
            // as an unclosed bracket does.
            while (j < length && text[j] != '>' && text[j] != '\n' && len < 15)
                name[len++] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[j++])));
            name[len] = 0;
            if (j >= length || text[j] != '>') return fail();
            uint16_t key = 0;
            for (const NamedKey& nk : named_keys)
                if (std::strcmp(nk.name, name) == 0) key = static_cast<uint16_t>(nk.scan << 8 | nk.character);
            if (!key) key = coded_key(name);
            if (!key) key = sit_in_named(name);
            if (!key || !push(key)) return fail();
            i = j + 1;
            continue;
        }
        uint32_t cp;
        int len = utf8_decode(text + i, length - i, &cp);
        if (len == 0) return fail();
        i += len;
        if (cp < 0x80) {
            uint8_t b = static_cast<uint8_t>(cp);
            if (b < 0x20 && b != '\t' && b != 27 && b != 8) return fail();
            // The key carries the scan code too, as if typed: 'a' becomes 0x1E61.
            if (!push(static_cast<uint16_t>(scan_code_for_char(b) << 8 | b))) return fail();
            continue;
        }
        uint16_t code = unicode_to_sjis(cp);
        if (code == 0) return fail();
        // A double-byte character takes two keys, lead first, both without a scan code: 0x82A0 is
        // pushed as 0x0082 and 0x00A0.
        if (code >= 0x100) {
            if (!push(static_cast<uint16_t>(code >> 8)) || !push(static_cast<uint16_t>(code & 0xFF)))
                return fail();
        } else if (!push(code)) {
            return fail();
        }
    }
    return n;
}

// cap must be at least 1, as the closing zero is written in any case.
int key_notation(uint16_t key, uint16_t next, char* out, int cap, int* used) {
    *used = 0;
    uint8_t ch = key & 0xFF, scan = key >> 8;
    char buf[16];
    buf[0] = 0;
    // Tested before the key's two bytes are read as a character and a scan code, which a sit-in
    // does not hold.
    if (is_sit_in_key(key)) {
        std::snprintf(buf, sizeof buf, "<%s %d>", sit_in_names[sit_in_kind(key)], sit_in_seat(key));
    } else if (ch == 0) {
        for (const NamedKey& nk : named_keys)
            if (nk.character == 0 && nk.scan == scan) std::snprintf(buf, sizeof buf, "<%s>", nk.name);
        if (!buf[0]) std::snprintf(buf, sizeof buf, "<scan%u>", scan);
    } else if (ch == 27) {
        std::snprintf(buf, sizeof buf, "<esc>");
    } else if (ch == 13 || ch == 10) {
        std::snprintf(buf, sizeof buf, "<enter>");
    } else if (ch == ' ') {
        std::snprintf(buf, sizeof buf, "<space>");
    } else if (ch == 8) {
        std::snprintf(buf, sizeof buf, "<bs>");
    } else if (ch == 9) {
        std::snprintf(buf, sizeof buf, "<tab>");
    } else if (ch == '<') {
        // Written bare, '<' would open a name and a '#' at the start of a line would turn the rest
        // of it into a comment.
        std::snprintf(buf, sizeof buf, "<lt>");
    } else if (ch == '#') {
        std::snprintf(buf, sizeof buf, "<hash>");
    } else if (ch < 0x80 && ch >= 0x20) {
        buf[0] = static_cast<char>(ch);
        buf[1] = 0;
    } else {
        uint32_t cp = 0;
        // next counts as the trail only when it has no scan code, as the parser pushes it. 0x0082
        // followed by 0x00A0 is joined to 0x82A0 and sets *used, telling the caller to skip next.
        if (sjis_is_lead(ch) && (next & 0xFF00) == 0 && sjis_is_trail(next & 0xFF)) {
            cp = sjis_to_unicode(static_cast<uint16_t>(ch << 8 | (next & 0xFF)));
            if (cp) *used = 1;
        } else if (ch >= 0xA1 && ch <= 0xDF) {
            cp = sjis_to_unicode(ch);
        }
        if (cp) buf[utf8_encode(cp, buf)] = 0;
        else std::snprintf(buf, sizeof buf, "<x%02X>", ch);
    }
    int n = static_cast<int>(std::strlen(buf));
    // Notation that does not fit is cut to cap - 1 bytes, and the shortened length is returned.
    if (n >= cap) n = cap - 1;
    std::memcpy(out, buf, n);
    out[n] = 0;
    return n;
}
