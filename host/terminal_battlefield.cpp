#include "host/terminal_battlefield.h"

#include <cstdio>
#include <cstring>

#include "frame/sjis.h"
#include "frame/square_marks.h"
#include "host/terminal_render.h"
#include "text/text.h"

namespace {

// Two cells of the top row and two of the bottom row of a terrain square.
struct TerrainGlyph {
    char top[3], bottom[3];
};
const TerrainGlyph terrain_glyphs[TTERRAIN_KINDS] = {
    {". ", " ."},  // plain
    {"T ", " T"},  // forest
    {"^ ", " ^"},  // hill
    {"~~", "~~"},  // river, sea
    {"##", "##"},  // town
    {"++", "++"},  // castle gate
    {"==", "=="},  // castle wall
    {"@@", "@@"},  // keep
    {"/\\", "/\\"},  // mountain
};
// The kind of unit (cavalry, foot, gun) on the top row, the side on the bottom row: texts of
// two cells each, one wide character or two narrow ones.
const TextId unit_marks[TUNIT_KINDS] = {T_MARK_CAVALRY, T_MARK_FOOT, T_MARK_GUNS};
const TextId side_marks[2] = {T_MARK_ATTACKER, T_MARK_DEFENDER};
// Under the field: each terrain glyph and its name (two cells too).
const TextId legend_names[TTERRAIN_KINDS] = {T_LEGEND_PLAIN, T_LEGEND_FOREST, T_LEGEND_HILL, T_LEGEND_WATER, T_LEGEND_TOWN,
                                T_LEGEND_GATE,  T_LEGEND_WALL,   T_LEGEND_KEEP, T_LEGEND_MOUNTAIN};
constexpr int LEGEND_COLS = 40;

// The two cells of a two-cell text: a double-byte character and its right half, or two bytes.
void two_cells(TextId id, uint32_t cells[2]) {
    const uint8_t* t = reinterpret_cast<const uint8_t*>(tr(id));
    if (sjis_is_lead(t[0]) && t[1]) {
        cells[0] = sjis_to_unicode(static_cast<uint16_t>(t[0] << 8 | t[1]));
        cells[1] = TERM_RIGHT_HALF;
    } else {
        cells[0] = t[0] ? t[0] : ' ';
        cells[1] = t[0] && t[1] ? t[1] : ' ';
    }
}

int field_col0() { return square_marks.left / 8; }
int field_row0() { return square_marks.top / 8; }

// The legend's characters and styles, from its first column.
int legend(uint32_t* cps, uint8_t* styles) {
    int n = 0;
    for (int t = 0; t < TTERRAIN_KINDS; ++t) {
        if (t > 0) {
            cps[n] = ' ';
            styles[n++] = TSTYLE_PLAIN;
        }
        const char* g = terrain_glyphs[t].top;
        const int glyphs = g[0] == '/' ? 2 : 1;  // one character shows a texture, "/\" needs both
        for (int i = 0; i < glyphs; ++i) {
            cps[n] = static_cast<uint8_t>(g[i]);
            styles[n++] = static_cast<uint8_t>(TSTYLE_TERRAIN + t);
        }
        uint32_t name[2];
        two_cells(legend_names[t], name);
        cps[n] = name[0];
        styles[n++] = TSTYLE_PLAIN;
        cps[n] = name[1];
        styles[n++] = TSTYLE_PLAIN;
    }
    return n;
}

}  // namespace

bool terminal_field_look(const Screen& s, const PlaneRows& pixels, int col, int row,
                         bool (*free_cell)(const Screen&, const PlaneRows&, int, int),
                         uint32_t* cp, uint8_t* style) {
    if (!square_marks.shown || !free_cell(s, pixels, col, row)) return false;
    const int c0 = field_col0(), r0 = field_row0();
    const int c1 = c0 + 2 * MARK_SQUARES_W, r1 = r0 + 2 * MARK_SQUARES_H;  // one past the squares
    if (row == r1 + 1) {  // the legend, ending under the frame's right edge
        uint32_t cps[LEGEND_COLS];
        uint8_t styles[LEGEND_COLS];
        int n = legend(cps, styles);
        int start = c1 + 1 - n, i = col - start;
        if (i < 0 || i >= n) return false;
        if (cps[i] == TERM_RIGHT_HALF ? !free_cell(s, pixels, col - 1, row)
                                      : (i + 1 < n && cps[i + 1] == TERM_RIGHT_HALF && !free_cell(s, pixels, col + 1, row)))
            return false;
        *cp = cps[i];
        *style = styles[i];
        return true;
    }
    if (col < c0 - 1 || col > c1 || row < r0 - 1 || row > r1) return false;
    *style = TSTYLE_FRAME;
    if (row == r0 - 1 || row == r1) {
        *cp = col == c0 - 1 || col == c1 ? U'+' : U'-';
        return true;
    }
    if (col == c0 - 1 || col == c1) {
        *cp = '|';
        return true;
    }
    const int x = (col - c0) / 2, y = (row - r0) / 2, half = (col - c0) % 2, line = (row - r0) % 2;
    const SquareMark& m = square_marks.at[y][x];
    const uint8_t flags = m.inverted ? TSTYLE_REVERSE : 0;
    if (m.side == 0 || m.side == 1) {
        int type = m.unit_type >= 0 && m.unit_type < TUNIT_KINDS ? m.unit_type : TUNIT_FOOT;
        *style = static_cast<uint8_t>((m.side == 0 ? TSTYLE_SIDE0 : TSTYLE_SIDE1) | flags |
                                      (m.commander && line == 0 ? TSTYLE_UNDERLINE : 0));
        // A wide glyph needs both cells; where the program's text took one, the other is blank.
        uint32_t cells[2];
        two_cells(line == 0 ? unit_marks[type] : side_marks[m.side], cells);
        int partner = half == 0 ? col + 1 : col - 1;
        if (cells[1] == TERM_RIGHT_HALF && !free_cell(s, pixels, partner, row)) {
            *cp = ' ';
        } else {
            *cp = cells[half];
        }
        return true;
    }
    if (m.terrain < 0 || m.terrain >= TTERRAIN_KINDS) {
        *cp = ' ';
        *style = flags;
        return true;
    }
    const TerrainGlyph& g = terrain_glyphs[m.terrain];
    *cp = static_cast<uint8_t>((line == 0 ? g.top : g.bottom)[half]);
    *style = static_cast<uint8_t>((TSTYLE_TERRAIN + m.terrain) | flags);
    return true;
}

uint8_t terminal_text_style(int col, int row) {
    if (!square_marks.shown) return TSTYLE_PLAIN;
    for (int side = 0; side < 2; ++side) {
        int c = square_marks.label_col[side], r = square_marks.label_row[side];
        if (c >= 0 && col >= c && col < c + 20 && row >= r && row <= r + 1)
            return side == 0 ? TSTYLE_LABEL0 : TSTYLE_LABEL1;
    }
    return TSTYLE_PLAIN;
}

const char* terminal_style_sgr(uint8_t style, bool colour) {
    constexpr int BASES = 28;
    static const char* const base_colour[BASES] = {
        "",      "32",     "92",     "33",     "36", "35", "93", "37", "1;97", "1;33",  // plain, terrain 0-8
        "1;97;41", "1;97;44", "90", "1;91", "1;94", "1;93",
        // the land view's clans, in the order of the window's colours
        "1;97;41", "1;97;42", "1;97;44", "1;97;45", "30;46", "30;43",
        "30;101", "30;105", "30;102", "30;104", "30;103", "1;97;100",
    };
    static const char* const base_mono[BASES] = {
        "", "", "", "", "", "", "", "", "", "", "1", "1", "", "", "", "1",
        "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1",
    };
    static char buf[2][BASES][4][24];
    int base = style & 0x1F;
    if (base >= BASES) base = 0;
    int flags = (style & TSTYLE_UNDERLINE ? 1 : 0) | (style & TSTYLE_REVERSE ? 2 : 0);
    char* out = buf[colour][base][flags];
    if (!out[0]) {
        const char* b = colour ? base_colour[base] : base_mono[base];
        std::snprintf(out, sizeof buf[0][0][0], "\x1b[0%s%s%s%sm", *b ? ";" : "", b, flags & 1 ? ";4" : "",
                      flags & 2 ? ";7" : "");
    }
    return out;
}

bool terminal_has_colour(const char* term, const char* no_color) {
    if (no_color && *no_color) return false;
    if (!term || !*term) return false;
    static const char* const plain[] = {"dumb", "vt52", "vt100", "vt102", "vt220", "vt320", "linux-m", "xterm-mono"};
    for (const char* p : plain)
        if (std::strcmp(term, p) == 0) return false;
    size_t n = std::strlen(term);
    return !(n > 5 && std::strcmp(term + n - 5, "-mono") == 0);
}
