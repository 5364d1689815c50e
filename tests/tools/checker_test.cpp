// The checker finds a fault of each kind in the built data files and names it clearly.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "tests/tools/tool_run.h"

namespace {

// Each case takes a fresh copy of the built scenario, picture and battlefield files, spoils it in
// memory, writes it to a scratch folder and runs the checker on the result. The helpers turn a
// record, picture, pixel or map square into a byte offset, so a case can change just the bytes it
// is about. A table pairs each change with text the checker must print, or with an empty reason
// when the files must still pass. A separate test covers a file that cannot be read.
struct DataFiles {
    std::string ini, cg2, map;
};

DataFiles shipped() {
    const std::string dir = DATA_BUILT_DIR;
    return {read_bytes(dir + "/REDIZ.INI"), read_bytes(dir + "/rediz.cg2"), read_bytes(dir + "/rediz.map")};
}

// General records follow 30 country records of 76 bytes, so slot 0 starts at 2280. Slot 200, the
// one past the list, starts at 9880 and ends at 9918, the size of the whole file.
constexpr size_t busho_at(int slot) { return 2280 + 38 * static_cast<size_t>(slot); }
constexpr size_t country_at(int c) { return 76 * static_cast<size_t>(c); }

// Words are stored low byte first: 1570 is 0x0622 and becomes 22 06.
void put16(std::string& bytes, size_t at, int v) {
    bytes[at] = static_cast<char>(v & 0xff);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xff);
}
int get16(const std::string& bytes, size_t at) {
    // Going through unsigned char keeps a byte of 0x80 or more from spreading its sign into the
    // other half; the outer cast then gives the word its sign back, so ff ff reads as -1.
    return static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) |
                                (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Where each picture of a picture file starts; one entry more for the file's end.
std::vector<size_t> picture_starts(const std::string& cg2) {
    // Starts are pushed after each end mark, so 18 pictures give 19 entries, and cutting the file
    // at entry 17 drops just the last picture.
    std::vector<size_t> starts{0};
    size_t pos = 0;
    while (pos + 2 <= cg2.size()) {
        int w = get16(cg2, pos);
        pos += 2;
        // A zero width ends a picture. Any other width is followed by one two-byte item per 8
        // pixels begun: width 300 gives 299 / 8 + 1 = 38 items, or 76 bytes.
        if (w == 0) starts.push_back(pos);
        else pos += 2 * static_cast<size_t>((w - 1) / 8 + 1);
    }
    return starts;
}

// The map picture is rows of 300 pixels: a width and 38 items each.
constexpr size_t MAP_ROW_BYTES = 2 + 2 * 38;
// Works only on picture 0, since it counts rows from the start of the file. The 38 items hold 304
// pixels, so x from 300 to 303 would fall in the unused tail of a row.
void set_map_pixel(std::string& cg2, int x, int y, bool on) {
    // Only the first byte of an item is changed, its top bit being the leftmost pixel. Pixel
    // (270,21) is at 78 * 21 + 2 + 2 * 33 = 1706, under mask 0x02.
    size_t at = MAP_ROW_BYTES * y + 2 + 2 * (x / 8);
    unsigned char b = static_cast<unsigned char>(cg2[at]);
    b = on ? (b | (0x80 >> (x % 8))) : (b & ~(0x80 >> (x % 8)));
    cg2[at] = static_cast<char>(b);
}

// Map 0 is the field and map 1 the castle, each 8 rows of 16 squares; square(2, 0, 0, 0) is byte
// 512.
size_t square(int country, int map, int x, int y) { return 256 * country + 128 * map + 16 * y + x; }

// Countries count from 0 here but from 1 in the checker's messages. The cases use the slot without
// testing for -1, so the shipped scenario must hold a general of the rank asked for.
int first_slot(const std::string& ini, int country, int rank) {
    for (int i = 0; i < 200; ++i)
        if (get16(ini, busho_at(i) + 30) == country && get16(ini, busho_at(i) + 32) == rank) return i;
    return -1;
}

struct BrokenFile {
    const char* what;
    std::function<void(DataFiles&)> spoil;
    // Matched as a part of the output, so it may stop before a number that varies.
    const char* reason;  // "" for the untouched files, which must pass
};

const BrokenFile broken_files[] = {
    {"nothing broken", [](DataFiles&) {}, ""},
    {"scenario one byte short", [](DataFiles& d) { d.ini.pop_back(); }, "is 9917 bytes, not 9918"},
    {"two lords in a country",
     [](DataFiles& d) { put16(d.ini, busho_at(first_slot(d.ini, 0, RANK_GENERAL)) + 32, RANK_LORD); },
     "country 1: has 2 lords"},
    {"daimyo in a tied country",
     [](DataFiles& d) { put16(d.ini, busho_at(first_slot(d.ini, 4, RANK_LORD)) + 32, RANK_DAIMYO); },
     "country 5: is held for country 9 but has a daimyo of its own"},
    {"starting year 1570", [](DataFiles& d) { put16(d.ini, country_at(0) + 64, 1570); }, ""},
    {"starting year 1499", [](DataFiles& d) { put16(d.ini, country_at(0) + 64, 1499); },
     "country 1: the starting year 1499 is not 0 (1560) or 1500-1700"},
    {"second country's first reserved word set", [](DataFiles& d) { put16(d.ini, country_at(1) + 64, 1570); },
     "country 2: a reserved field is not 0"},
    {"castle lord's country ruled by the daimyo of another",
     [](DataFiles& d) {
         // The country now has a lord in place of its daimyo, so its ruler word must name a daimyo
         // elsewhere; the next line supplies one and the files pass.
         put16(d.ini, busho_at(first_slot(d.ini, 0, RANK_DAIMYO)) + 32, RANK_LORD);
         put16(d.ini, country_at(0) + 32, first_slot(d.ini, 1, RANK_DAIMYO));
     },
     ""},
    {"castle lord's country whose ruler is a general",
     [](DataFiles& d) {
         // Same demotion as above, but the ruler word then names a general, which the checker must
         // refuse.
         put16(d.ini, busho_at(first_slot(d.ini, 0, RANK_DAIMYO)) + 32, RANK_LORD);
         put16(d.ini, country_at(0) + 32, first_slot(d.ini, 1, RANK_GENERAL));
     },
     "country 1: is held by a castle lord, but its ruler"},
    {"castle lord's country keeping its own number as ruler",
     [](DataFiles& d) { put16(d.ini, busho_at(first_slot(d.ini, 0, RANK_DAIMYO)) + 32, RANK_LORD); },
     "country 1: is held by a castle lord, but its ruler 0"},
    {"daimyo's country naming a general as ruler",
     [](DataFiles& d) { put16(d.ini, country_at(0) + 32, first_slot(d.ini, 1, RANK_GENERAL)); },
     "country 1: ruler"},
    {"general after the end of the list", [](DataFiles& d) { put16(d.ini, busho_at(200) + 30, 0); },
     "general slot 200: a general after the end of the list"},
    {"name filling its field", [](DataFiles& d) { d.ini.replace(busho_at(0), 20, std::string(20, 'A')); },
     "general slot 0: the name has no NUL"},
    {"unknown entry letter", [](DataFiles& d) { d.ini[country_at(0) + 54] = 'X'; },
     "country 1: entry letter 'X'"},
    {"neighbour lists not symmetric",
     [](DataFiles& d) { d.ini.replace(country_at(5) + 34, 2, "04"); },
     "country 6: lists 4, which does not list it back"},
    {"picture file without its last picture",
     [](DataFiles& d) { d.cg2.resize(picture_starts(d.cg2)[17]); }, "holds 17 pictures, not 18"},
    {"square picture too large for its buffer",
     [](DataFiles& d) {
         std::vector<size_t> s = picture_starts(d.cg2);
         std::string tall;
         // The length is given because the row contains NULs. Each row is a width of 16 and two
         // items, three words, so 40 rows and the end mark make 121 words.
         for (int y = 0; y < 40; ++y) tall += std::string("\x10\0\0\0\0\0", 6);
         tall += std::string("\0\0", 2);
         // Only picture 5 is swapped; the pictures after it keep their bytes and their numbers.
         d.cg2 = d.cg2.substr(0, s[5]) + tall + d.cg2.substr(s[6]);
     },
     "picture 5: takes 121 words, more than its 110-word buffer"},
    {"map row cleared: the fill leaks to the sea",
     [](DataFiles& d) {
         // Clears the whole row through the first country's seed, and with it each border the row
         // crosses.
         for (int x = 0; x < 300; ++x) set_map_pixel(d.cg2, x, country_pos[0].y, false);
     },
     "country 1: the fill leaks out to the sea"},
    {"border opened between two countries",
     [](DataFiles& d) {
         for (int x = 50; x <= 75; ++x) set_map_pixel(d.cg2, x, 49, false);
     },
     "the seed lies in the region of country"},
    {"seed on a set pixel", [](DataFiles& d) { set_map_pixel(d.cg2, country_pos[0].x, country_pos[0].y, true); },
     "country 1: the seed (270,21) is not a clear pixel"},
    {"pixel set beyond a row's width", [](DataFiles& d) { d.cg2[MAP_ROW_BYTES - 2] |= 0x01; },
     "picture 0: pixels beyond the row's width are set"},
    {"battlefield file one byte short", [](DataFiles& d) { d.map.pop_back(); }, "is 7679 bytes, not 7680"},
    {"terrain code 9", [](DataFiles& d) { d.map[square(2, 0, 0, 0)] = 9; },
     "country 3, field map: holds a terrain code above 8"},
    {"field map without a keep",
     [](DataFiles& d) {
         // The first 128 squares are the field map of country 0; its castle map keeps its keep.
         for (int i = 0; i < 128; ++i)
             if (d.map[256 * 0 + i] == 7) d.map[256 * 0 + i] = 0;
     },
     "country 1, field map: has no keep"},
    {"west edge under water",
     [](DataFiles& d) {
         // Both of the two westernmost columns are flooded, which leaves the edge no room at all.
         for (int y = 0; y < 8; ++y) d.map[square(0, 0, 0, y)] = d.map[square(0, 0, 1, y)] = 3;
     },
     "country 1, field map: the W edge has room for 0 attackers"},
    {"keep walled in by mountains",
     [](DataFiles& d) {
         int kx = -1, ky = -1;
         for (int x = 0; x < 16; ++x)
             for (int y = 0; y < 8; ++y)
                 if (d.map[square(0, 0, x, y)] == 7) kx = x, ky = y;
         // Covers up to three squares each way from the keep, clipped to the map, and spares the
         // keep itself so that the missing room is the fault reported.
         for (int x = kx - 3; x <= kx + 3; ++x)
             for (int y = ky - 3; y <= ky + 3; ++y)
                 if (x >= 0 && y >= 0 && x < 16 && y < 8 && !(x == kx && y == ky)) d.map[square(0, 0, x, y)] = 8;
     },
     "country 1, field map: only 0 squares around the keep"},
    {"castle walls taken down",
     [](DataFiles& d) {
         // Squares 128 to 255 are the castle map of country 0.
         for (int i = 128; i < 256; ++i)
             if (d.map[i] == 6 || d.map[i] == 5) d.map[i] = 0;
     },
     "country 1, castle map: the keep is not enclosed"},
    {"north edge of a country entered from the north",
     [](DataFiles& d) {
         for (int x = 0; x < 16; ++x) d.map[square(5, 0, x, 0)] = d.map[square(5, 0, x, 1)] = 3;
     },
     "country 6, field map: the N edge has room for 0 attackers"},
};

TEST(DataChecker, FindsEachKindOfFaultInTheBuiltFiles) {
    std::string dir = scratch_dir("data-checker");
    for (const BrokenFile& c : broken_files) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, so one case's damage never reaches the next.
        DataFiles d = shipped();
        // Stops the test before a case can index into a scenario of the wrong size.
        ASSERT_EQ(d.ini.size(), 9918u) << "the shipped data is not built";
        c.spoil(d);
        write_bytes(dir + "/REDIZ.INI", d.ini);
        write_bytes(dir + "/rediz.cg2", d.cg2);
        write_bytes(dir + "/rediz.map", d.map);
        ToolResult r = run_tool(CHECK_DATA_BIN, {dir + "/REDIZ.INI", dir + "/rediz.cg2", dir + "/rediz.map"});
        if (*c.reason == 0) {
            EXPECT_EQ(r.status, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.output;
        // Other faults may be printed too; a change that upsets several rules still passes if the
        // expected one is named.
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
    }
}

TEST(DataChecker, MissingFileIsAFault) {
    std::string dir = scratch_dir("data-checker-missing");
    const std::string built = DATA_BUILT_DIR;
    // The other two files are the built ones, so the missing scenario is the only fault
    // introduced.
    ToolResult r = run_tool(CHECK_DATA_BIN, {dir + "/none.ini", built + "/rediz.cg2", built + "/rediz.map"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("none.ini: file: cannot be read"), std::string::npos) << r.output;
}

}  // namespace
