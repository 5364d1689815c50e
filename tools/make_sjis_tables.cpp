// Build-time generator: the Shift-JIS (CP932) code table and the glyph of every character,
// taken from the system converter and the Unifont Japanese glyph file, written out as C++ so
// that the programs carry their font and need nothing at run time.
//   make_sjis_tables UNIFONT_JP_HEX OUT.cpp
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// The two lead ranges hold 31 + 29 codes and the two trail ranges 63 + 125. A double-byte cell is
// numbered lead index * TRAILS + trail index, so these counts must agree with lead_byte and
// trail_byte.
constexpr int LEADS = 60;    // 0x81-0x9F, 0xE0-0xFC
constexpr int TRAILS = 188;  // 0x40-0x7E, 0x80-0xFC

int lead_byte(int i) { return i < 31 ? 0x81 + i : 0xE0 + (i - 31); }
// Index 62 gives 0x7E and index 63 gives 0x80, so 0x7F is never produced as a trail byte.
int trail_byte(int i) { return i < 63 ? 0x40 + i : 0x80 + (i - 63); }

// Returns the single code point that n bytes (at most 4) stand for, or 0 when there is none;
// callers take 0 as "no character". The UTF-32LE output is read back as a native integer, which
// relies on a little-endian host.
uint32_t convert(iconv_t cd, const unsigned char* in, size_t n) {
    char inbuf[4];
    std::memcpy(inbuf, in, n);
    uint32_t out32[4] = {0, 0, 0, 0};
    char* ip = inbuf;
    char* op = reinterpret_cast<char*>(out32);
    size_t il = n, ol = sizeof out32;
    // The descriptor is shared by all calls, so its conversion state is reset before each one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return 0;
    if (sizeof out32 - ol != 4) return 0;  // one code point only
    return out32[0];
}

// The way back from convert: a single byte is returned as it is, two bytes with the lead on top
// (0x82, 0xA0 gives 0x82A0), and 0 means no code. main uses it to test whether a code survives the
// round trip.
uint16_t to_sjis(iconv_t cd, uint32_t cp) {
    char* ip = reinterpret_cast<char*>(&cp);
    unsigned char out[4] = {0, 0, 0, 0};
    char* op = reinterpret_cast<char*>(out);
    size_t il = 4, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return 0;
    size_t n = sizeof out - ol;
    if (n == 1) return out[0];
    if (n == 2) return static_cast<uint16_t>(out[0] << 8 | out[1]);
    return 0;
}

// A glyph as 16 rows of 16 pixels (bit 15 leftmost); wide tells whether it is 16 wide.
struct Glyph {
    // A narrow glyph occupies bits 15-8 and leaves the low byte 0; the single-byte table is
    // written from the high byte alone.
    uint16_t rows[16];
    bool wide;
};

// Takes 32 hex digits as 8 x 16 pixels or 64 as 16 x 16, and refuses other lengths. After a false
// return *g may be partly filled and must not be used.
bool parse_hex_glyph(const std::string& hex, Glyph* g) {
    auto nib = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (hex.size() != 32 && hex.size() != 64) return false;
    g->wide = hex.size() == 64;
    int per_row = g->wide ? 4 : 2;
    for (int r = 0; r < 16; ++r) {
        uint16_t v = 0;
        for (int k = 0; k < per_row; ++k) {
            int d = nib(hex[r * per_row + k]);
            if (d < 0) return false;
            v = static_cast<uint16_t>(v << 4 | d);
        }
        // Narrow rows move to the high byte: the digits "18" become 0x1800.
        g->rows[r] = g->wide ? v : static_cast<uint16_t>(v << 8);
    }
    return true;
}

Glyph box_glyph(bool wide) {
    Glyph g{};
    g.wide = wide;
    uint16_t full = wide ? 0x7FFE : 0x7E00;
    uint16_t side = wide ? 0x4002 : 0x4200;
    for (int r = 0; r < 16; ++r) g.rows[r] = (r == 2 || r == 13) ? full : (r > 2 && r < 13 ? side : 0);
    return g;
}

// Fits a glyph into the width the character takes on the screen.
Glyph fit(const Glyph& g, bool wide) {
    Glyph out = g;
    out.wide = wide;
    // Shifting by 4 centres the 8 columns, moving 0-7 to 4-11.
    if (wide && !g.wide)
        for (int r = 0; r < 16; ++r) out.rows[r] = static_cast<uint16_t>(g.rows[r] >> 4);
    if (!wide && g.wide)  // squeeze: keep every other column
        for (int r = 0; r < 16; ++r) {
            uint16_t v = 0;
            // Output column x is lit if either source column 2x or 2x + 1 is, so thin vertical
            // strokes survive. For x = 3 the test mask is 0x0300 and the bit set is 0x1000.
            for (int x = 0; x < 8; ++x)
                if (g.rows[r] & (0xC000 >> (2 * x))) v = static_cast<uint16_t>(v | (0x8000 >> x));
            out.rows[r] = v;
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sjis_tables UNIFONT_JP_HEX OUT.cpp\n");
        return 2;
    }
    std::map<uint32_t, Glyph> font;
    {
        std::ifstream in(argv[1]);
        if (!in) {
            std::fprintf(stderr, "%s: cannot open\n", argv[1]);
            return 1;
        }
        std::string line;
        while (std::getline(in, line)) {
            auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            uint32_t cp = static_cast<uint32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
            // The tables hold 16-bit code points, so higher ones could not be stored.
            if (cp > 0xFFFF) continue;
            Glyph g;
            if (parse_hex_glyph(line.substr(colon + 1), &g)) font[cp] = g;
        }
    }
    iconv_t from = iconv_open("UTF-32LE", "CP932");
    iconv_t to = iconv_open("CP932", "UTF-32LE");
    if (from == reinterpret_cast<iconv_t>(-1) || to == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "no CP932 converter on this system\n");
        return 1;
    }

    // An entry left at 0 means the code has no character.
    std::vector<uint16_t> single_uni(256, 0), dbcs_uni(LEADS * TRAILS, 0);
    std::vector<Glyph> single_glyph(256), dbcs_glyph(LEADS * TRAILS);
    std::vector<std::pair<uint16_t, uint16_t>> reverse;  // unicode -> sjis
    auto glyph_for = [&](uint32_t cp, bool wide) {
        auto it = font.find(cp);
        return it == font.end() ? box_glyph(wide) : fit(it->second, wide);
    };
    for (int b = 0; b < 256; ++b) {
        single_glyph[b] = Glyph{};
        // What passes is 0x20-0x7E and 0xA1-0xDF; the other bytes keep code point 0 and a blank
        // glyph.
        if (b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA1) || b > 0xDF) continue;
        unsigned char c = static_cast<unsigned char>(b);
        uint32_t cp = convert(from, &c, 1);
        if (!cp || cp > 0xFFFF) continue;
        single_uni[b] = static_cast<uint16_t>(cp);
        single_glyph[b] = b == 0x20 ? Glyph{} : glyph_for(cp, false);
        // Several CP932 codes can map to one character. Only the code the converter gives back for
        // it enters the reverse table.
        if (to_sjis(to, cp) == b) reverse.emplace_back(static_cast<uint16_t>(cp), static_cast<uint16_t>(b));
    }
    for (int li = 0; li < LEADS; ++li)
        for (int ti = 0; ti < TRAILS; ++ti) {
            unsigned char c[2] = {static_cast<unsigned char>(lead_byte(li)),
                                  static_cast<unsigned char>(trail_byte(ti))};
            uint32_t cp = convert(from, c, 2);
            // For example 0x82A0 has li = 1 and ti = 95, so idx = 188 + 95 = 283.
            int idx = li * TRAILS + ti;
            // Set before the conversion is checked, so unassigned double-byte codes show the box
            // rather than a blank.
            dbcs_glyph[idx] = box_glyph(true);
            if (!cp || cp > 0xFFFF) continue;
            dbcs_uni[idx] = static_cast<uint16_t>(cp);
            dbcs_glyph[idx] = cp == 0x3000 ? Glyph{{}, true} : glyph_for(cp, true);
            uint16_t code = static_cast<uint16_t>(c[0] << 8 | c[1]);
            if (to_sjis(to, cp) == code) reverse.emplace_back(static_cast<uint16_t>(cp), code);
        }
    // Pairs sort by Unicode value, then by code, so unique keeps the lowest code for each
    // character and the table comes out in ascending Unicode order.
    std::sort(reverse.begin(), reverse.end());
    reverse.erase(std::unique(reverse.begin(), reverse.end(),
                              [](auto& a, auto& b) { return a.first == b.first; }),
                  reverse.end());

    FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    std::fprintf(out, "// Generated by make_sjis_tables from the system's CP932 converter and Unifont.\n");
    // The count is taken after duplicates are removed. The extern matters: a const at namespace
    // scope would otherwise be local to the generated file.
    std::fprintf(out, "#include <cstdint>\nextern const int sjis_reverse_count = %zu;\n", reverse.size());
    std::fprintf(out, "extern const uint16_t sjis_single_unicode[256] = {");
    auto sep = [](int i) { return i == 0 ? "\n" : (i % 16 ? "," : ",\n"); };
    for (int b = 0; b < 256; ++b) std::fprintf(out, "%s%u", sep(b), single_uni[b]);
    std::fprintf(out, "};\nextern const uint16_t sjis_dbcs_unicode[%d] = {", LEADS * TRAILS);
    for (int i = 0; i < LEADS * TRAILS; ++i) std::fprintf(out, "%s%u", sep(i), dbcs_uni[i]);
    std::fprintf(out, "};\nextern const uint8_t sjis_single_glyph[256][16] = {");
    for (int b = 0; b < 256; ++b) {
        std::fprintf(out, "\n{");
        for (int r = 0; r < 16; ++r) std::fprintf(out, "%s%u", r ? "," : "", single_glyph[b].rows[r] >> 8);
        std::fprintf(out, "},");
    }
    std::fprintf(out, "};\nextern const uint8_t sjis_dbcs_glyph[%d][32] = {", LEADS * TRAILS);
    for (int i = 0; i < LEADS * TRAILS; ++i) {
        std::fprintf(out, "\n{");
        // Each row becomes two bytes, left half first, which makes 32 per glyph.
        for (int r = 0; r < 16; ++r)
            std::fprintf(out, "%s%u,%u", r ? "," : "", dbcs_glyph[i].rows[r] >> 8, dbcs_glyph[i].rows[r] & 0xFF);
        std::fprintf(out, "},");
    }
    std::fprintf(out, "};\nextern const uint16_t sjis_reverse[][2] = {");
    for (size_t i = 0; i < reverse.size(); ++i)
        std::fprintf(out, "%s{%u,%u},", i % 8 ? "" : "\n", reverse[i].first, reverse[i].second);
    std::fprintf(out, "};\n");
    // Closing writes out what is still buffered, so a failure here has to reach the exit status.
    bool ok = std::fclose(out) == 0;
    iconv_close(from);
    iconv_close(to);
    return ok ? 0 : 1;
}
