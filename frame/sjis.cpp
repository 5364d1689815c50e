/*
 * Converts between Shift-JIS, Unicode and UTF-8, and finds glyphs, by lookup in constant tables. A
 * double-byte code is first turned into a dense index that the character and glyph tables share,
 * while the way back from Unicode is a binary search. The string converters take one character at
 * a time, put '?' where a conversion fails, and stop before a character that would not fit whole.
 */
#include "frame/sjis.h"

#include <cstring>

// Tables generated at build time (see tools/make_sjis_tables.cpp).
extern const int sjis_reverse_count;
extern const uint16_t sjis_single_unicode[256];
extern const uint16_t sjis_dbcs_unicode[];
extern const uint8_t sjis_single_glyph[256][16];
extern const uint8_t sjis_dbcs_glyph[][32];
extern const uint16_t sjis_reverse[][2];

namespace {

// Trail bytes per lead: 63 from 0x40 to 0x7E and 125 from 0x80 to 0xFC, with 0x7F left out.
constexpr int TRAILS = 188;

int dbcs_index(uint16_t code) {
    int lead = code >> 8, trail = code & 0xFF;
    if (!sjis_is_lead(static_cast<uint8_t>(lead)) || !sjis_is_trail(static_cast<uint8_t>(trail))) return -1;
    // Leads 0x81 to 0x9F take places 0 to 30, so 0xE0 follows at 31. Code 0x81A0 gives li 0 and ti
    // 63 + 32, index 95.
    int li = lead <= 0x9F ? lead - 0x81 : 31 + (lead - 0xE0);
    int ti = trail <= 0x7E ? trail - 0x40 : 63 + (trail - 0x80);
    return li * TRAILS + ti;
}

const uint8_t box_single[16] = {0, 0, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42,
                                0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0, 0};

}  // namespace

uint32_t sjis_to_unicode(uint16_t code) {
    if (code < 0x100) return sjis_single_unicode[code];
    int i = dbcs_index(code);
    return i < 0 ? 0 : sjis_dbcs_unicode[i];
}

// The search relies on sjis_reverse being sorted by its first column in ascending order. Its
// entries have 16 bits, so larger code points are turned away first.
uint16_t unicode_to_sjis(uint32_t cp) {
    if (cp > 0xFFFF) return 0;
    int lo = 0, hi = sjis_reverse_count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        uint32_t v = sjis_reverse[mid][0];
        if (v == cp) return sjis_reverse[mid][1];
        if (v < cp) lo = mid + 1;
        else hi = mid - 1;
    }
    return 0;
}

const uint8_t* sjis_glyph16(uint16_t code) {
    if (code < 0x100) {
        if (code < 0x20 || sjis_single_unicode[code] == 0) return box_single;
        return sjis_single_glyph[code];
    }
    int i = dbcs_index(code);
    // 0x81A0 is itself a valid pair, so the index below cannot be negative.
    if (i < 0) i = dbcs_index(0x81A0);  // a box for anything that is not a character
    return sjis_dbcs_glyph[i];
}

// Each output row is the OR of two neighbouring glyph rows, so a stroke one row high is not lost.
// A wide glyph has two bytes a row: for r = 3 and half 1, bytes 13 and 15 are joined, the right
// side of rows 6 and 7. For a single-byte code half is ignored.
void sjis_glyph8(uint16_t code, int half, uint8_t out[8]) {
    const uint8_t* g = sjis_glyph16(code);
    bool wide = code >= 0x100;
    for (int r = 0; r < 8; ++r) {
        if (wide)
            out[r] = static_cast<uint8_t>(g[4 * r + half] | g[4 * r + 2 + half]);
        else
            out[r] = static_cast<uint8_t>(g[2 * r] | g[2 * r + 1]);
    }
}

int utf8_encode(uint32_t cp, char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | cp >> 6);
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    // For example, 0x3042 becomes E3 81 82.
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | cp >> 12);
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | cp >> 18);
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

// On a return of 0, *cp is left unset, so the caller must supply its own character.
int utf8_decode(const char* s, int n, uint32_t* cp) {
    if (n <= 0) return 0;
    auto b = [&](int i) { return static_cast<uint8_t>(s[i]); };
    uint8_t c = b(0);
    int len;
    uint32_t v;
    if (c < 0x80) {
        *cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2;
        v = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        v = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        v = c & 0x07;
    } else {
        return 0;
    }
    if (n < len) return 0;
    for (int i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        v = v << 6 | (b(i) & 0x3F);
    }
    // The smallest value that needs each length, indexed by len. It refuses overlong forms: C0 80
    // decodes to 0, below 0x80.
    static const uint32_t min_for_len[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < min_for_len[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return len;
}

int sjis_to_utf8(const char* sjis, char* out, int cap) {
    int o = 0;
    if (cap <= 0) return 0;
    for (size_t i = 0; sjis[i];) {
        uint8_t c = static_cast<uint8_t>(sjis[i]);
        uint32_t cp;
        if (sjis_is_lead(c) && sjis_is_trail(static_cast<uint8_t>(sjis[i + 1]))) {
            cp = sjis_to_unicode(static_cast<uint16_t>(c << 8 | static_cast<uint8_t>(sjis[i + 1])));
            i += 2;
        } else {
            // Bytes below 0x80 pass unchanged, whatever the single-byte table holds.
            cp = c < 0x80 ? c : sjis_to_unicode(c);
            i += 1;
        }
        if (cp == 0) cp = '?';
        char buf[4];
        int n = utf8_encode(cp, buf);
        if (o + n >= cap) break;
        std::memcpy(out + o, buf, n);
        o += n;
    }
    out[o] = 0;
    return o;
}

int utf8_to_sjis(const char* utf8, char* out, int cap) {
    int o = 0;
    if (cap <= 0) return 0;
    int n = static_cast<int>(std::strlen(utf8));
    for (int i = 0; i < n;) {
        uint32_t cp;
        int len = utf8_decode(utf8 + i, n - i, &cp);
        if (len == 0) {
            // A malformed byte costs one '?' and decoding resumes at the next byte, so the loop
            // always advances. A string ending in E3 81 gives two of them.
            cp = '?';
            len = 1;
        }
        i += len;
        uint16_t code = cp < 0x80 ? static_cast<uint16_t>(cp) : unicode_to_sjis(cp);
        if (code == 0 && cp != 0) code = '?';
        int need = code >= 0x100 ? 2 : 1;
        // The strict bound keeps a byte for the terminator: a two-byte code needs cap 3 at least.
        if (o + need >= cap) break;
        if (need == 2) out[o++] = static_cast<char>(code >> 8);
        out[o++] = static_cast<char>(code & 0xFF);
    }
    out[o] = 0;
    return o;
}
