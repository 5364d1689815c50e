/*
 * Sets up the global game tables for the strategic tests and reads the screen back as UTF-8 text.
 * reset_world comes first, because add_busho looks for slots marked COUNTRY_NONE. row, rows and
 * right_half work on the text of whole rows, while text_at goes to the screen's cells.
 */
#include "tests/support/strategic_world.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "battle/battle_state.h"
#include "game/autoplay.h"
#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "host/host.h"
#include "frame/screen.h"
#include "frame/sjis.h"

void reset_world() {
    world = World{};  // every case starts from a fresh World
    load_builtin_countries();
    // Loading the countries leaves 0 in each general's country, which is the index of country 1,
    // so the slots have to be marked free here.
    for (Busho& b : game.bushos) b.country = COUNTRY_NONE;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        game.countries[c].ruler = static_cast<int16_t>(c);
        game.countries[c].is_player = 0;
        game.countries[c].control = 1;
        Busho& b = game.bushos[c];
        std::snprintf(b.name, sizeof b.name, "氏%02d 殿", c + 1);
        b.politics = b.combat = b.charisma = 50;
        b.training = 30;
        b.soldiers = 30;
        b.action = 100;
        b.country = static_cast<int16_t>(c);
        b.rank = RANK_DAIMYO;
        b.unit_type = UNIT_FOOT;
    }
    game.countries[29].is_player = 1;
    game.countries[29].control = 2;
    game.rice_rate = 1.0;
    game.soldier_rate = 2.0;
}

int add_busho(int country, int rank, int soldiers, int action, int politics, int charisma, const char* name) {
    int slot = 100;
    while (game.bushos[slot].country != COUNTRY_NONE) ++slot;
    Busho& b = game.bushos[slot];
    // Clears what the slot held before, so the fields not set below are 0.
    std::memset(&b, 0, sizeof b);
    if (name) std::snprintf(b.name, sizeof b.name, "%s", name);
    else std::snprintf(b.name, sizeof b.name, "将%03d", slot);
    b.politics = static_cast<int16_t>(politics);
    b.combat = 50;
    b.charisma = static_cast<int16_t>(charisma);
    b.soldiers = static_cast<int16_t>(soldiers);
    b.training = 30;
    b.action = static_cast<int16_t>(action);
    b.country = static_cast<int16_t>(country);
    b.rank = static_cast<int16_t>(rank);
    b.unit_type = UNIT_FOOT;
    return slot;
}

// A failed ASSERT_TRUE leaves only this function: the calling test is marked failed but runs on.
void open_keys(const char* keys) { ASSERT_TRUE(headless_host_open_script(keys, 25, 0)); }

std::string row(int r) {
    char buf[512];
    screen_row_utf8(r, buf, sizeof buf);
    return buf;
}

std::string rows(int first, int last) {
    std::string s;
    // The last row gets a line end as well, so an expected text needs one too.
    for (int r = first; r <= last; ++r) s += row(r) + "\n";
    return s;
}

std::string right_half(int r) {
    // Column 40 on: count columns through the UTF-8 text, a double-width character as two.
    std::string s = row(r), out;
    int col = 0;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = 0;
        int len = utf8_decode(s.data() + i, static_cast<int>(s.size() - i), &cp);
        // A byte that does not decode counts as one character, which keeps the loop moving.
        if (len <= 0) len = 1;
        // A Shift-JIS code above 0xFF has two bytes and fills two columns: 氏 at column 0 puts the
        // next character at column 2.
        int width = unicode_to_sjis(cp) > 0xFF ? 2 : 1;
        // A double-width character that starts at column 39 is left out whole.
        if (col >= 40) out.append(s, i, static_cast<size_t>(len));
        col += width;
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string text_at(int col, int r, int n) {
    std::string out;
    for (int c = col; c < col + n && c < SCREEN_COLS; ++c) {
        // When the range starts on a trailing half, that character is left out.
        if (screen.cells[r][c].kind == CELL_TRAIL) continue;
        uint16_t code = screen_char_at(c, r);
        // An empty cell (code 0) gives a blank; a code that converts to 0 gives '?' below.
        uint32_t cp = code ? sjis_to_unicode(code) : ' ';
        char buf[8];
        int len = utf8_encode(cp ? cp : '?', buf);
        out.append(buf, static_cast<size_t>(len));
    }
    return out;
}
