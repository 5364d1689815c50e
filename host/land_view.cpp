#include "host/land_view.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "frame/map_numbers.h"
#include "frame/square_marks.h"
#include "frame/text_pixels.h"
#include "host/host.h"
#include "host/kept_screen.h"
#include "text/text.h"
#include "host/view_texts.h"

LandColours land_colours;

const uint32_t LAND_COLOUR_ARGB[LAND_PALETTE] = {
    // red, green, blue, purple, teal, ochre, orange, pink, olive, slate, brown, grey
    0xFF9B2D2Du, 0xFF2E7D32u, 0xFF2E4A9Bu, 0xFF6A2E8Bu, 0xFF1F7A7Au, 0xFF8A7420u,
    0xFFB0581Eu, 0xFFA33A78u, 0xFF5A6E1Eu, 0xFF4A5A70u, 0xFF6B4226u, 0xFF606060u,
};

namespace {

LandSource land_source = nullptr;
LandFacts facts;

// The screen as the program left it (no allocation while playing).
KeptScreen kept;

// The clans, in the order of the first country each holds.
struct Clan {
    int16_t id;
    const char* daimyo;
    bool players;
    int countries[LAND_COUNTRIES_MAX];
    int count;
};
Clan clans[LAND_COUNTRIES_MAX];
int clan_count = 0;

// The list's lines: a clan's first line names it, the lines after go on with its countries.
constexpr int LINES_MAX = 2 * LAND_COUNTRIES_MAX;
struct ListLine {
    int clan;
    bool first;
    int from, to;  // its countries clans[clan].countries[from..to)
};
ListLine lines[LINES_MAX];
int line_count = 0;
int name_width = 0, entry_width = 0, entry_col = 0;
constexpr int LIST_COLS = 42;  // the map begins right of this

int text_width(const char* s) { return static_cast<int>(std::strlen(s)); }

void put_text(int col, int row, const char* text) {
    if (row < screen.rows) screen_put_cells(screen, col, row, text);
}

bool lit(const PlaneRows& plane, int x, int y) { return (plane[y][x >> 3] >> (7 - (x & 7))) & 1; }

// Gives every dark pixel of the region around (x, y) the label; the map's lines stay as
// they are. A country whose seed is lit (or off the plane) gets no colour.
void colour_region(const PlaneRows& plane, int x, int y, uint8_t colour) {
    static uint32_t stack[PLANE_W * PLANE_H];
    if (x < 0 || x >= PLANE_W || y < 0 || y >= PLANE_H || lit(plane, x, y) || land_colours.pixel[y][x]) return;
    int n = 0;
    stack[n++] = static_cast<uint32_t>(y * PLANE_W + x);
    land_colours.pixel[y][x] = colour;
    while (n > 0) {
        uint32_t at = stack[--n];
        int px = static_cast<int>(at % PLANE_W), py = static_cast<int>(at / PLANE_W);
        const int nx[4] = {px - 1, px + 1, px, px};
        const int ny[4] = {py, py, py - 1, py + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || nx[k] >= PLANE_W || ny[k] < 0 || ny[k] >= PLANE_H) continue;
            if (land_colours.pixel[ny[k]][nx[k]] || lit(plane, nx[k], ny[k])) continue;
            land_colours.pixel[ny[k]][nx[k]] = colour;
            stack[n++] = static_cast<uint32_t>(ny[k] * PLANE_W + nx[k]);
        }
    }
}

// The map's own small numbers, each in a little box inside its country, would stand beside
// the view's larger ones: every small group of lit pixels with one country's colour all round
// it is taken off the plane. Returns whether any was.
bool erase_enclosed_marks(PlaneRows& plane) {
    static uint32_t group[PLANE_W * PLANE_H];
    static uint8_t seen[PLANE_H][PLANE_W];
    constexpr int MARK_W = 20, MARK_H = 14;
    std::memset(seen, 0, sizeof seen);
    bool erased = false;
    for (int y0 = 0; y0 < PLANE_H; ++y0)
        for (int x0 = 0; x0 < PLANE_W; ++x0) {
            if (seen[y0][x0] || !lit(plane, x0, y0)) continue;
            int n = 0, head = 0;
            int left = x0, right = x0, top = y0, bottom = y0;
            int around = -1;  // the country's colour round it: -1 none seen yet, -2 more than one
            group[n++] = static_cast<uint32_t>(y0 * PLANE_W + x0);
            seen[y0][x0] = 1;
            while (head < n) {
                const uint32_t at = group[head++];
                const int px = static_cast<int>(at % PLANE_W), py = static_cast<int>(at / PLANE_W);
                if (px < left) left = px;
                if (px > right) right = px;
                if (py < top) top = py;
                if (py > bottom) bottom = py;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = px + dx, y = py + dy;
                        if (x < 0 || x >= PLANE_W || y < 0 || y >= PLANE_H) {
                            around = -2;
                            continue;
                        }
                        if (lit(plane, x, y)) {
                            if (!seen[y][x]) {
                                seen[y][x] = 1;
                                group[n++] = static_cast<uint32_t>(y * PLANE_W + x);
                            }
                        } else if (dx == 0 || dy == 0) {
                            // Dark pixels of no country are the inside of the box.
                            const int c = land_colours.pixel[y][x];
                            if (c != 0 && around >= 0 && around != c) around = -2;
                            else if (c != 0 && around == -1) around = c;
                        }
                    }
            }
            if (around < 0 || right - left >= MARK_W || bottom - top >= MARK_H) continue;
            for (int i = 0; i < n; ++i) {
                const int px = static_cast<int>(group[i] % PLANE_W), py = static_cast<int>(group[i] / PLANE_W);
                plane[py][px >> 3] = static_cast<uint8_t>(plane[py][px >> 3] & ~(0x80 >> (px & 7)));
            }
            erased = true;
        }
    return erased;
}

// Each clan's colour (1 + palette index), chosen so that clans whose countries meet differ.
uint8_t clan_colours[LAND_COUNTRIES_MAX];
uint8_t clan_colour(int k) { return clan_colours[k]; }

int clan_of_country(int c) {
    for (int k = 0; k < clan_count; ++k)
        if (clans[k].id == facts.country[c].clan) return k;
    return -1;
}

// The pixels hold country labels (1 + country): the clans whose countries lie within a
// border's width (or a narrow strait) of each other meet; each clan in turn takes the first colour none of the
// clans it meets has, and the labels become those colours.
void colour_clans() {
    static bool meet[LAND_COUNTRIES_MAX][LAND_COUNTRIES_MAX];
    std::memset(meet, 0, sizeof meet);
    for (int y = 0; y < PLANE_H; ++y)
        for (int x = 0; x < PLANE_W; ++x) {
            const int a = land_colours.pixel[y][x];
            if (!a) continue;
            for (int d = 2; d <= 6; ++d) {
                const int right = x + d < PLANE_W ? land_colours.pixel[y][x + d] : 0;
                const int below = y + d < PLANE_H ? land_colours.pixel[y + d][x] : 0;
                for (int b : {right, below}) {
                    if (!b || b == a) continue;
                    const int ka = clan_of_country(a - 1), kb = clan_of_country(b - 1);
                    if (ka >= 0 && kb >= 0 && ka != kb) meet[ka][kb] = meet[kb][ka] = true;
                }
            }
        }
    int used[LAND_PALETTE + 1] = {};
    for (int k = 0; k < clan_count; ++k) {
        bool taken[LAND_PALETTE + 1] = {};
        for (int j = 0; j < k; ++j)
            if (meet[k][j]) taken[clan_colours[j]] = true;
        // The colour used least so far among those its neighbours do not have: the palette
        // spreads over the clans instead of a few colours standing for many.
        int colour = 0;
        for (int c = 1; c <= LAND_PALETTE; ++c)
            if (!taken[c] && (colour == 0 || used[c] < used[colour])) colour = c;
        if (colour == 0) colour = 1 + k % LAND_PALETTE;
        clan_colours[k] = static_cast<uint8_t>(colour);
        ++used[colour];
    }
    uint8_t of_label[LAND_COUNTRIES_MAX + 1] = {};
    for (int c = 0; c < facts.count; ++c) {
        const int k = clan_of_country(c);
        of_label[c + 1] = k >= 0 ? clan_colours[k] : 0;
    }
    for (auto& row : land_colours.pixel)
        for (uint8_t& p : row) p = of_label[p];
}
char clan_letter(int k) { return static_cast<char>(k < 26 ? 'A' + k : 'a' + (k - 26) % 26); }

void gather_clans() {
    clan_count = 0;
    for (int c = 0; c < facts.count; ++c) {
        const LandCountry& country = facts.country[c];
        if (country.clan < 0) continue;
        int k = 0;
        while (k < clan_count && clans[k].id != country.clan) ++k;
        if (k == clan_count) {
            clans[k] = Clan{country.clan, country.daimyo, country.players, {}, 0};
            ++clan_count;
        }
        clans[k].countries[clans[k].count++] = c;
    }
    name_width = 0;
    int country_width = 0;
    for (int k = 0; k < clan_count; ++k)
        if (text_width(clans[k].daimyo) > name_width) name_width = text_width(clans[k].daimyo);
    for (int c = 0; c < facts.count; ++c)
        if (text_width(facts.country[c].name) > country_width) country_width = text_width(facts.country[c].name);
    entry_col = 3 + name_width + 1;
    entry_width = 2 + country_width + 1;
    int per_line = (LIST_COLS - entry_col) / entry_width;
    if (per_line < 1) {  // long names: the countries go on the lines under the daimyo
        per_line = (LIST_COLS - 4) / entry_width;
        if (per_line < 1) per_line = 1;
        entry_col = 4;
    }
    line_count = 0;
    for (int k = 0; k < clan_count; ++k) {
        bool own_line = entry_col == 4;
        if (own_line && line_count < LINES_MAX) lines[line_count++] = ListLine{k, true, 0, 0};
        for (int from = 0; from < clans[k].count && line_count < LINES_MAX; from += per_line) {
            int to = from + per_line < clans[k].count ? from + per_line : clans[k].count;
            lines[line_count++] = ListLine{k, !own_line && from == 0, from, to};
        }
    }
}

// The map's numbers as text in their cells, over the map's own small digits, in the colour
// of the country's clan.
void write_numbers(PlaneRows& plane) {
    for (int c = 0; c < facts.count; ++c) {
        const LandCountry& country = facts.country[c];
        int col = country.number_col, row = country.number_row;
        if (col < 0 || row < 0 || row >= PLANE_ROWS) continue;
        char digits[4];
        std::snprintf(digits, sizeof digits, "%d", c + 1);
        int width = text_width(digits);
        if (col + width > SCREEN_COLS) continue;
        for (int k = 0; k < width; ++k)
            for (int y = 0; y < 8; ++y) plane[row * 8 + y][col + k] = 0;
        put_text(col, row, digits);
        int colour = 0;
        for (int k = 0; k < clan_count; ++k)
            if (clans[k].id == country.clan) colour = clan_colour(k);
        for (int k = 0; k < width; ++k) land_colours.cell[row][col + k] = static_cast<uint8_t>(colour);
    }
}

// The list from line `first`, the heading over the map.
void draw_list(int first) {
    for (int row = 0; row < screen.rows; ++row) {
        std::memset(screen.cells[row], 0, sizeof(TextCell) * LIST_COLS);
        std::memset(land_colours.cell[row], 0, LIST_COLS);
        for (int col = LIST_COLS; col < SCREEN_COLS; ++col)
            if (row < 3 || row >= PLANE_ROWS - 1) screen.cells[row][col] = TextCell{0, CELL_EMPTY};
    }
    put_text(LIST_COLS + 2, 0, tr(T_LAND_HEADING));
    put_text(LIST_COLS + 2, 1, tr(line_count > screen.rows ? T_LAND_SCROLL_HINT : T_LAND_HINT));
    if (clan_count == 0) put_text(0, 0, tr(T_LAND_EMPTY));
    for (int row = 0; row < screen.rows && first + row < line_count; ++row) {
        const ListLine& line = lines[first + row];
        const Clan& clan = clans[line.clan];
        if (line.first || line.to == line.from) {
            char letter[2] = {clan_letter(line.clan), 0};
            put_text(0, row, letter);
            if (clan.players) put_text(1, row, LAND_PLAYER_MARK);
            put_text(3, row, clan.daimyo);
            land_colours.cell[row][0] = clan_colour(line.clan);
        }
        for (int i = line.from; i < line.to; ++i) {
            int c = clan.countries[i];
            char entry[32];
            std::snprintf(entry, sizeof entry, "%2d%s", c + 1, facts.country[c].name);
            put_text(entry_col + (i - line.from) * entry_width, row, entry);
        }
    }
    // The plane carries the text, as it does for the program's own screens.
    for (int row = 0; row < screen.rows && row < PLANE_ROWS; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col)
            if (col < LIST_COLS || row < 3 || row >= PLANE_ROWS - 1) render_cell_pixels(col, row);
    screen_touch();
}

bool is_scan(uint16_t key, int scan) { return (key & 0xFF) == 0 && (key >> 8) == scan; }

}  // namespace

void land_view_offer(LandSource source) { land_source = source; }

bool land_view_facts(LandFacts* out, PlaneRows& map) {
    if (!land_source) return false;
    keep_screen(kept);
    std::memset(screen.cells, 0, sizeof screen.cells);
    std::memset(screen_plane(), 0, sizeof(PlaneRows));
    *out = LandFacts{};
    bool there = land_source(out);
    std::memcpy(map, screen_plane(), sizeof(PlaneRows));
    give_back_screen(kept);
    return there;
}

bool land_view_claims(uint16_t key, uint16_t (*take_key)()) {
    if (key != LAND_KEY || !land_source) return false;
    keep_screen(kept);
    square_marks.shown = false;
    square_marks.label_col[0] = square_marks.label_col[1] = -1;
    map_numbers.shown = false;

    std::memset(screen.cells, 0, sizeof screen.cells);
    std::memset(screen_plane(), 0, sizeof(PlaneRows));
    std::memset(land_colours.pixel, 0, sizeof land_colours.pixel);
    std::memset(land_colours.cell, 0, sizeof land_colours.cell);
    screen.cursor_visible = false;
    facts = LandFacts{};
    if (!land_source(&facts)) facts.count = 0;
    // The source draws on the plane alone: the square and number tables stay the view's.
    square_marks.shown = false;
    map_numbers.shown = false;
    gather_clans();
    PlaneRows& plane = screen_plane();
    // A box's number comes out only once the box is gone: a few rounds.
    for (int round = 0; round < 4; ++round) {
        std::memset(land_colours.pixel, 0, sizeof land_colours.pixel);
        for (int c = 0; c < facts.count; ++c)
            if (clan_of_country(c) >= 0)
                colour_region(plane, facts.country[c].seed_x, facts.country[c].seed_y, static_cast<uint8_t>(c + 1));
        if (round == 3 || !erase_enclosed_marks(plane)) break;
    }
    colour_clans();
    write_numbers(plane);
    for (int row = 0; row < PLANE_ROWS; ++row)
        for (int col = LIST_COLS; col < SCREEN_COLS; ++col)
            if (screen.cells[row][col].kind != CELL_EMPTY) render_cell_pixels(col, row);
    land_colours.shown = true;

    const int page = screen.rows;
    const int bottom = line_count > page ? line_count - page : 0;
    int first = 0;
    for (;;) {
        draw_list(first);
        host_present();
        uint16_t k = take_key();
        if (k == LAND_KEY || (k & 0xFF) == 27) break;
        if (is_scan(k, 72)) first -= 1;          // Up
        else if (is_scan(k, 80)) first += 1;     // Down
        else if (is_scan(k, 73)) first -= page;  // PgUp
        else if (is_scan(k, 81)) first += page;  // PgDn
        if (first < 0) first = 0;
        if (first > bottom) first = bottom;
    }
    land_colours.shown = false;
    give_back_screen(kept);
    host_present();
    return true;
}
