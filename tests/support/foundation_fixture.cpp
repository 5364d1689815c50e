/*
 * Builds input for the foundation tests and reads their output back in the same notation. Pictures
 * start as text rows and are packed into the picture file's words, while the screen plane is
 * unpacked into rows of the same '#' and '.', so both can be compared as text. The tables are
 * built in arrays the caller owns.
 */
#include "tests/support/foundation_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tables/scenario_file.h"
#include "frame/screen.h"
#include "frame/text_pixels.h"


void put16(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// A row "#........#" of width 10 becomes the words 10, 0x80 and 0x40. Rows must not be empty,
// because a width of 0 marks the end of a picture.
std::string encode_pictures(const std::vector<Art>& pictures) {
    std::string out;
    for (const Art& a : pictures) {
        for (const std::string& row : a.rows) {
            int w = static_cast<int>(row.size());
            put16(out, w);
            for (int item = 0; item < (w - 1) / 8 + 1; ++item) {
                int byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    int x = item * 8 + bit;
                    if (x < w && row[static_cast<size_t>(x)] == '#') byte |= 0x80 >> bit;
                }
                put16(out, byte);
            }
        }
        put16(out, 0);
    }
    return out;
}

void make_sound_tables(Country* cs, Busho* bs) {
    std::memcpy(cs, builtin_countries, sizeof(Country) * COUNTRY_COUNT);
    std::memset(bs, 0, sizeof(Busho) * BUSHO_SLOTS);
    // Zeroed slots would otherwise belong to country 0.
    for (int i = 0; i < BUSHO_SLOTS; ++i) bs[i].country = COUNTRY_NONE;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        Busho& b = bs[c];
        std::snprintf(b.name, sizeof b.name, "Daimyo%02d", c + 1);
        b.politics = static_cast<int16_t>(10 + c);
        b.combat = 50;
        b.charisma = static_cast<int16_t>(40 + c);
        b.soldiers = 30;
        b.training = 20;
        b.country = static_cast<int16_t>(c);
        b.rank = RANK_DAIMYO;
        b.action = 0;
        b.unit_type = static_cast<int16_t>(c % 3);
    }
    // Has to follow the loops above, which would overwrite part of the pattern; this slot's
    // country is therefore not COUNTRY_NONE.
    std::memset(&bs[200], 0x5A, sizeof(Busho));
}

// Eight pixels share a byte, leftmost in the top bit: x = 10 is byte 1, mask 0x20. Nothing checks
// the range, so x and y must lie on the plane.
bool lit(int x, int y) {
    return (screen_plane()[y][x >> 3] & (0x80 >> (x & 7))) != 0;
}

std::vector<std::string> plane_rows(int x, int y, int w, int h) {
    std::vector<std::string> out;
    for (int r = y; r < y + h; ++r) {
        std::string row;
        for (int c = x; c < x + w; ++c) row += lit(c, r) ? '#' : '.';
        out.push_back(row);
    }
    return out;
}
