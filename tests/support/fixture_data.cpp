// Small data files that tests make for themselves, so that start-up succeeds without the
// shipped data: thirty clans (six countries held by castle lords), simple pictures, and
// battlefields of plain land with a keep.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "tables/world.h"
#include "tests/support/run_program.h"

namespace {

// Fills the global game state with a fixed cast of bushos and writes it, with generated pictures
// and battlefields, as the three data files in a test's folder. Pictures are drawn into a Bitmap
// holding one byte per pixel and packed to one bit per pixel only when appended to the file's
// bytes. write_fixture_data() replaces what game held before, while changed_fixture_dir() reads
// the written tables back into the caller's arrays, lets the caller alter them and writes them
// again.
struct Bitmap {
    int w, h;
    std::vector<uint8_t> px;
    Bitmap(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height)) {}
    void set(int x, int y) {
        if (x >= 0 && x < w && y >= 0 && y < h) px[static_cast<size_t>(y * w + x)] = 1;
    }
};

void put16(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Each row is its width followed by one 16-bit word for every eight pixels, the leftmost pixel in
// bit 7 and the high byte zero. A zero word where a width would stand ends the picture. The
// 300-wide map takes (300 - 1) / 8 + 1 = 38 words a row; the last one covers x 296 to 303, so the
// test x < b.w keeps it from reading into the next row.
void append_picture(std::string& out, const Bitmap& b) {
    for (int y = 0; y < b.h; ++y) {
        put16(out, b.w);
        for (int item = 0; item < (b.w - 1) / 8 + 1; ++item) {
            int byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                int x = item * 8 + bit;
                if (x < b.w && b.px[static_cast<size_t>(y * b.w + x)]) byte |= 0x80 >> bit;
            }
            put16(out, byte);
        }
    }
    put16(out, 0);
}

// Pictures carry no number in the file, so their order here is what numbers them: the map is 0,
// then 1 to 15, then 16 and 17.
std::string fixture_pictures() {
    std::string out;
    Bitmap map(300, 120);  // each seed inside a small closed box of its own
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        int x = country_pos[c].x, y = country_pos[c].y;
        // Draws the four sides of a 5 by 5 square, leaving the 3 by 3 pixels around the seed
        // clear.
        for (int d = -2; d <= 2; ++d) {
            map.set(x + d, y - 2);
            map.set(x + d, y + 2);
            map.set(x - 2, y + d);
            map.set(x + 2, y + d);
        }
    }
    append_picture(out, map);
    for (int pic = 1; pic <= 15; ++pic) {  // terrains and units: a distinct pattern each
        Bitmap b(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if ((x * pic + y * (pic + 1)) % 7 == 0) b.set(x, y);
        append_picture(out, b);
    }
    for (int pic = 16; pic <= 17; ++pic) {
        Bitmap b(64, 16);
        for (int x = 0; x < 64; ++x) {
            b.set(x, 0);
            b.set(x, 15);
        }
        append_picture(out, b);
    }
    return out;
}

std::string fixture_battlefields() {
    std::string out(7680, '\0');
    // Each country has 256 bytes, two maps of 128, and one byte is set in each map at offset 16 *
    // 4 + 12 = 76. For c = 1 and m = 1 that is byte 256 + 128 + 76 = 460.
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        for (int m = 0; m < 2; ++m) out[static_cast<size_t>(256 * c + 128 * m + 16 * 4 + 12)] = 7;
    return out;
}

void add_busho(int slot, const char* name, int country, int rank, int unit) {
    Busho& b = game.bushos[slot];
    // Clearing the whole record first keeps values of an earlier game out of the fields not set
    // below.
    std::memset(&b, 0, sizeof b);
    std::snprintf(b.name, sizeof b.name, "%s", name);
    b.politics = 50;
    b.combat = 50;
    b.charisma = 50;
    b.soldiers = 30;
    b.training = 30;
    b.country = static_cast<int16_t>(country);
    b.rank = static_cast<int16_t>(rank);
    b.unit_type = static_cast<int16_t>(unit);
}

}  // namespace

void write_fixture_data(const std::string& dir) {
    load_builtin_countries();
    // Slots the loop below does not fill must not seem to belong to a country, and 0 is a real
    // country's index.
    for (Busho& b : game.bushos) b.country = -1;
    // Countries held by castle lords of another clan (shown numbers 4, 5, 7, 26, 27, 30).
    const bool held[COUNTRY_COUNT] = {false, false, false, true,  true,  false, true,  false,
                                      false, false, false, false, false, false, false, false,
                                      false, false, false, false, false, false, false, false,
                                      false, true,  true,  false, false, true};
    int slot = 0;
    char name[32];
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        std::snprintf(name, sizeof name, held[c] ? "城%02d 守" : "氏%02d 殿", c + 1);
        // Country c takes slots 3c to 3c + 2, its lord or daimyo first, so country 4 (c = 3) has
        // slots 9, 10 and 11.
        add_busho(slot++, name, c, held[c] ? RANK_LORD : RANK_DAIMYO, UNIT_CAVALRY);
        std::snprintf(name, sizeof name, "将%02d 甲", c + 1);
        add_busho(slot++, name, c, RANK_GENERAL, UNIT_FOOT);
        std::snprintf(name, sizeof name, "将%02d 乙", c + 1);
        add_busho(slot++, name, c, RANK_GENERAL, UNIT_GUN);
    }
    write_tables((dir + "/REDIZ.INI").c_str(), game.countries, game.bushos);
    write_file(dir + "/rediz.cg2", fixture_pictures());
    write_file(dir + "/rediz.map", fixture_battlefields());
}

std::string changed_fixture_dir(const std::string& name, Country* cs, Busho* bs, const std::function<void()>& change) {
    std::string dir = fresh_dir(name);
    write_fixture_data(dir);
    std::string ini = dir + "/REDIZ.INI";
    // The arrays must be filled before change() runs, as it takes no arguments and has to reach cs
    // and bs by itself. A failed read or write is recorded against the test, but the folder's name
    // is still returned.
    EXPECT_TRUE(read_tables(ini.c_str(), cs, bs));
    change();
    EXPECT_TRUE(write_tables(ini.c_str(), cs, bs));
    return dir;
}
