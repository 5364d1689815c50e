// Checks the three built data files the way the game will use them:
//   check_data REDIZ.INI rediz.cg2 rediz.map
// The scenario: its size, the country records, its starting year, one lord per country, the
// daimyos at home, the castle lords of the six fixed ties and of the clans a country names,
// the end of the general list. The pictures:
// their form, the strategic map's regions (every seed fills its own closed region, away
// from the sea and the picture's edge, within the fill stack), the squares' 16 x 16 size
// and 110-word buffers, the places of the title and unification pictures. The
// battlefields: codes, a keep, room for the defender around it, room for five attackers
// on every edge that an entry letter can name, and castles whose walls the gates open.
// Every fault is printed as "FILE: where: reason"; the status is 1 when there is one.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "map_fill.h"

namespace {

// Counts what fault prints. main takes its exit status from it, and also whether the scenario can
// be relied on for the battlefields.
int faults = 0;

// Prints and counts but does not stop, so one run lists as many faults as it can. Callers return
// or skip ahead themselves where the data can no longer be followed.
void fault(const std::string& file, const std::string& where, const std::string& reason) {
    std::printf("%s: %s: %s\n", file.c_str(), where.c_str(), reason.c_str());
    ++faults;
}

bool read_all(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string country_where(int c) { return "country " + std::to_string(c + 1); }
std::string slot_where(int i) { return "general slot " + std::to_string(i); }

// A Shift-JIS text of at most limit bytes ended by a NUL inside the field.
bool sjis_text(const char* field, int size, int limit, std::string& why) {
    int len = static_cast<int>(strnlen(field, size));
    // strnlen returns size when it meets no NUL. The comma sets the reason first and then gives
    // false as the result.
    if (len == size) return why = "has no NUL in its field", false;
    if (len == 0) return why = "is empty", false;
    if (len > limit) return why = "is longer than " + std::to_string(limit) + " bytes", false;
    for (int i = 0; i < len; ++i) {
        unsigned char b = static_cast<unsigned char>(field[i]);
        // These are the lead bytes of two-byte characters. The second byte must be 0x40-0xfc
        // without 0x7f; a lead at the very end gets t = 0 and fails the same test. Bytes 0xa1-0xdf
        // stand alone (half-width katakana) and pass.
        if ((b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc)) {
            unsigned char t = i + 1 < len ? static_cast<unsigned char>(field[i + 1]) : 0;
            if (t < 0x40 || t == 0x7f || t > 0xfc) return why = "holds a broken Shift-JIS character", false;
            ++i;
        } else if (b < 0x20 || b == 0x7f || b == 0x80 || b >= 0xfd) {
            return why = "holds a byte that is no character", false;
        }
    }
    return true;
}

// The letters an attacker of each country can enter its battlefield by: the country's own
// letters (the computer's launch asks the defender's list) and the letters the attackers'
// lists give for it (the player's launch asks the attacker's list).
std::set<char> entry_letters[COUNTRY_COUNT];

// Each neighbour is two digits, so "020511" counts as three. Meaningful only for a list already
// found to be whole pairs.
int neighbour_count(const Country& c) {
    return static_cast<int>(strnlen(c.neighbors, sizeof c.neighbors)) / 2;
}

bool check_scenario(const std::string& path, Country* cs, Busho* bs) {
    std::vector<unsigned char> bytes;
    if (!read_all(path, bytes)) return fault(path, "file", "cannot be read"), false;
    if (bytes.size() != 9918) {
        fault(path, "file", "is " + std::to_string(bytes.size()) + " bytes, not 9918");
        return false;
    }
    std::memcpy(cs, bytes.data(), 2280);
    std::memcpy(bs, bytes.data() + 2280, 7638);

    bool lists_sound = true;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        const Country& k = cs[c];
        std::string why, w = country_where(c);
        if (!sjis_text(k.name, sizeof k.name, 19, why)) fault(path, w, "the name " + why);
        const int16_t figures[5] = {k.gold, k.rice, k.town, k.kokudaka, k.loyalty};
        for (int16_t f : figures)
            if (f < 1 || f > 999) fault(path, w, "a figure is " + std::to_string(f) + ", not 1-999");
        if (k.is_player != 0) fault(path, w, "is_player is not 0");
        if (k.ruler < 0 || k.ruler >= BUSHO_MAX) fault(path, w, "ruler is not a slot 0-199");
        if (k.control != CONTROL_DIRECT) fault(path, w, "control is not 1 (direct rule)");
        // The first country's first reserved word is the scenario's starting year (0 = 1560).
        for (int r = 0; r < 5; ++r) {
            int16_t v = k.reserved[r];
            if (c == 0 && r == 0) {
                if (v != 0 && (v < 1500 || v > 1700))
                    fault(path, w, "the starting year " + std::to_string(v) + " is not 0 (1560) or 1500-1700");
            } else if (v != 0) {
                fault(path, w, "a reserved field is not 0");
            }
        }
        int len = static_cast<int>(strnlen(k.neighbors, sizeof k.neighbors));
        bool digits = len % 2 == 0 && len <= 18;
        for (int i = 0; i < len && digits; ++i) digits = k.neighbors[i] >= '0' && k.neighbors[i] <= '9';
        for (int i = 0; i < len / 2 && digits; ++i) {
            int n = neighbor_at(k, i);
            digits = n >= 0 && n < COUNTRY_COUNT && n != c;
        }
        if (!digits) {
            fault(path, w, "the neighbour list is not pairs of digits naming other countries 01-30");
            lists_sound = false;
            continue;
        }
        int letters = static_cast<int>(strnlen(k.entry_sides, sizeof k.entry_sides));
        if (letters != len / 2) {
            fault(path, w, "has " + std::to_string(len / 2) + " neighbours but " +
                               std::to_string(letters) + " entry letters");
            lists_sound = false;
        }
        for (int i = 0; i < letters; ++i)
            if (std::strchr("WNES", k.entry_sides[i]) == nullptr || k.entry_sides[i] == 0) {
                fault(path, w, std::string("entry letter '") + k.entry_sides[i] + "' is not W, N, E or S");
                lists_sound = false;
            }
    }
    if (lists_sound) {
        for (int c = 0; c < COUNTRY_COUNT; ++c)
            for (int k = 0; k < neighbour_count(cs[c]); ++k) {
                int n = neighbor_at(cs[c], k);
                bool back = false;
                for (int j = 0; j < neighbour_count(cs[n]); ++j) back = back || neighbor_at(cs[n], j) == c;
                if (!back)
                    fault(path, country_where(c),
                          "lists " + std::to_string(n + 1) + ", which does not list it back");
                // Letter k of c's list is used both when the computer attacks c from n
                // (it asks the defender c's list) and when the player attacks n from c
                // (it asks the attacker c's list).
                entry_letters[c].insert(cs[c].entry_sides[k]);
                entry_letters[n].insert(cs[c].entry_sides[k]);
            }
    }

    // The general list: slots from 0 upward, then free slots (country -1) to slot 200.
    int count = 0;
    while (count < BUSHO_MAX && bs[count].country != COUNTRY_NONE) ++count;
    for (int i = count; i < BUSHO_SLOTS; ++i)
        if (bs[i].country != COUNTRY_NONE) {
            fault(path, slot_where(i), "a general after the end of the list (the free slot " +
                                           std::to_string(count) + ")");
            break;
        }
    int lords[COUNTRY_COUNT] = {};
    int daimyos[COUNTRY_COUNT] = {};
    for (int i = 0; i < count; ++i) {
        const Busho& b = bs[i];
        std::string why, w = slot_where(i);
        if (!sjis_text(b.name, sizeof b.name, 16, why)) fault(path, w, "the name " + why);
        const int16_t figures[5] = {b.politics, b.combat, b.charisma, b.soldiers, b.training};
        for (int16_t f : figures)
            if (f < 1 || f > 100) fault(path, w, "a figure is " + std::to_string(f) + ", not 1-100");
        if (b.country < 0 || b.country >= COUNTRY_COUNT) {
            fault(path, w, "stands in no country (" + std::to_string(b.country) + ")");
            continue;
        }
        if (b.rank < RANK_DAIMYO || b.rank > RANK_GENERAL) fault(path, w, "rank is not 0-2");
        if (b.unit_type < UNIT_CAVALRY || b.unit_type > UNIT_GUN) fault(path, w, "unit type is not 0-2");
        if (b.rank == RANK_DAIMYO || b.rank == RANK_LORD) ++lords[b.country];
        if (b.rank == RANK_DAIMYO) ++daimyos[b.country];
    }
    // The daimyo who rules each country on reading: the last one standing in it.
    int seat_daimyo[COUNTRY_COUNT];
    for (int c = 0; c < COUNTRY_COUNT; ++c) seat_daimyo[c] = -1;
    for (int i = 0; i < count; ++i)
        if (bs[i].rank == RANK_DAIMYO && bs[i].country >= 0 && bs[i].country < COUNTRY_COUNT)
            seat_daimyo[bs[i].country] = i;
    // Whether a country's ruler in the file is a daimyo at his seat in another country.
    auto names_daimyo = [&](int c) {
        const int r = cs[c].ruler;
        return r >= 0 && r < count && bs[r].rank == RANK_DAIMYO && bs[r].country >= 0 &&
               bs[r].country < COUNTRY_COUNT && bs[r].country != c && seat_daimyo[bs[r].country] == r;
    };
    // The six countries the game ties to another clan's ruler, and the holders.
    static const int tied[6][2] = {{4, 8}, {3, 1}, {6, 7}, {26, 19}, {25, 23}, {29, 23}};
    bool is_tied[COUNTRY_COUNT] = {};
    for (const auto& t : tied) {
        is_tied[t[0]] = true;
        if (daimyos[t[0]] != 0)
            fault(path, country_where(t[0]), "is held for country " + std::to_string(t[1] + 1) +
                                                 " but has a daimyo of its own");
        if (daimyos[t[1]] != 1 && !(daimyos[t[1]] == 0 && names_daimyo(t[1])))
            fault(path, country_where(t[0]), "is held for country " + std::to_string(t[1] + 1) +
                                                 ", which has neither a daimyo nor a clan");
    }
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        const int r = cs[c].ruler;
        if (lords[c] != 1) {
            fault(path, country_where(c), "has " + std::to_string(lords[c]) +
                                              " lords (daimyo or castle lord), not exactly one");
            continue;
        }
        // A country ruled from elsewhere that the game does not tie keeps the file's ruler,
        // which must be a daimyo at his own seat; any other country's ruler the game sets, and
        // the file gives either the country's own number or the daimyo it names.
        if (!is_tied[c] && daimyos[c] == 0 && !names_daimyo(c))
            fault(path, country_where(c), "is held by a castle lord, but its ruler " + std::to_string(r) +
                                              " is not a daimyo at his seat in another country");
        else if (r != c && !names_daimyo(c))
            fault(path, country_where(c), "ruler " + std::to_string(r) +
                                              " is neither the country's own number nor a daimyo at his seat");
    }
    return true;
}

struct Picture {
    int width = 0;   // widest row
    int height = 0;
    int words = 0;   // in memory, with the ending 0
    bool even = true;  // every row of the same width
    // Narrower rows are filled up with clear pixels on the right.
    Bitmap bits;
};

// Decodes the whole file into pics, then checks the pictures by number. A cut-off row or a bad
// width ends the check at once, because the words after it could no longer be told apart; other
// faults are counted and the check goes on.
bool check_pictures(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!read_all(path, bytes)) return fault(path, "file", "cannot be read"), false;
    std::vector<Picture> pics;
    size_t pos = 0;
    auto word = [&](int& v) {
        if (pos + 2 > bytes.size()) return false;
        // Little-endian and signed: 0xffff becomes -1, so a width with its top bit set falls under
        // the w < 1 test.
        v = static_cast<int16_t>(bytes[pos] | (bytes[pos + 1] << 8));
        pos += 2;
        return true;
    };
    while (pos < bytes.size()) {
        Picture p;
        std::vector<std::vector<unsigned char>> rows;
        std::string where = "picture " + std::to_string(pics.size());
        for (;;) {
            int w;
            if (!word(w)) return fault(path, where, "the file ends inside the picture"), false;
            ++p.words;
            if (w == 0) break;
            if (w < 1 || w > 640) return fault(path, where, "a row width of " + std::to_string(w)), false;
            if (p.height > 0 && w != p.width) p.even = false;
            if (w > p.width) p.width = w;
            std::vector<unsigned char> row;
            for (int k = 0; k < (w - 1) / 8 + 1; ++k) {
                int item;
                if (!word(item)) return fault(path, where, "the file ends inside a row"), false;
                ++p.words;
                if (item & 0xff00) fault(path, where, "an item's high byte is not 0");
                // Pixels of this item that belong to the row. With w = 10 the second item has
                // valid = 2, and 0xff >> 2 = 0x3f covers the six bits that must be 0.
                int valid = w - 8 * k >= 8 ? 8 : w - 8 * k;
                if ((item & 0xff & (0xff >> valid)) != 0)
                    fault(path, where, "pixels beyond the row's width are set (they would be drawn)");
                for (int b = 0; b < valid; ++b) row.push_back((item & (0x80 >> b)) ? 1 : 0);
            }
            rows.push_back(row);
            ++p.height;
        }
        p.bits.width = p.width;
        p.bits.height = p.height;
        p.bits.bits.assign(static_cast<size_t>(p.width) * p.height, 0);
        for (int y = 0; y < p.height; ++y)
            for (size_t x = 0; x < rows[y].size(); ++x) p.bits.bits[y * p.width + x] = rows[y][x];
        pics.push_back(p);
    }
    if (pics.size() != 18) {
        fault(path, "file", "holds " + std::to_string(pics.size()) + " pictures, not 18");
        // The checks below index pictures up to 17, so fewer end here; with more than 18 the first
        // 18 are still checked.
        if (pics.size() < 18) return false;
    }
    for (int n = 1; n <= 15; ++n) {
        const Picture& p = pics[n];
        std::string where = "picture " + std::to_string(n);
        if (p.width != 16 || p.height != 16 || !p.even)
            fault(path, where, "is not 16 x 16, the size of a battlefield square");
        // A 16 x 16 picture takes 49 words, so this fault comes only on top of a wrong size.
        if (p.words > 110)
            fault(path, where, "takes " + std::to_string(p.words) + " words, more than its 110-word buffer");
    }
    if (pics[16].width > 540 || pics[16].height > 126)
        fault(path, "picture 16", "drawn at (100, 50) it reaches past the screen or the title questions");
    if (pics[17].width > 340 || pics[17].height > 145)
        fault(path, "picture 17", "drawn at (300, 55) it reaches past the screen");

    const Picture& map = pics[0];
    if (map.width > 300 || map.height > 160)
        fault(path, "picture 0", "the map is larger than 300 x 160 and leaves the right half");
    // For each pixel the country whose fill covered it, or -1.
    std::vector<int> owner(static_cast<size_t>(map.width) * map.height, -1);
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        std::string where = "picture 0, " + country_where(c);
        int x = country_pos[c].x, y = country_pos[c].y;
        if (x >= map.width || y >= map.height || map.bits.set(x, y)) {
            fault(path, where, "the seed (" + std::to_string(x) + "," + std::to_string(y) +
                                   ") is not a clear pixel of the map");
            continue;
        }
        // Two seeds in one region mean that the border between them is open. The later country is
        // the one reported.
        if (owner[y * map.width + x] >= 0) {
            fault(path, where, "the seed lies in the region of country " +
                                   std::to_string(owner[y * map.width + x] + 1));
            continue;
        }
        FillResult f = fill_region(map.bits, x, y);
        if (f.escaped) fault(path, where, "the fill leaks out to the sea or the picture's edge");
        if (f.dropped) fault(path, where, "the region is too intricate for the fill's 2000 seeds");
        // A fill that leaked is recorded too, so a later seed it reached is reported as lying in
        // that country's region.
        for (size_t i = 0; i < owner.size(); ++i)
            if (f.filled[i]) owner[i] = c;
    }
    return true;
}

// Checks the 60 maps one by one. With letters_known false, entry_letters may be missing or wrong,
// and every field is held to all four edges instead.
bool check_battlefields(const std::string& path, bool letters_known) {
    std::vector<unsigned char> bytes;
    if (!read_all(path, bytes)) return fault(path, "file", "cannot be read"), false;
    if (bytes.size() != 7680) {
        fault(path, "file", "is " + std::to_string(bytes.size()) + " bytes, not 7680");
        return false;
    }
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        for (int m = 0; m < 2; ++m) {
            // 256 bytes a country, its field first and its castle 128 bytes on: the castle of
            // country 2 starts at 256 + 128 = 384.
            const unsigned char* g = bytes.data() + 256 * c + 128 * m;
            auto at = [&](int x, int y) { return static_cast<int>(g[16 * y + x]); };
            std::string where = country_where(c) + (m ? ", castle map" : ", field map");
            bool codes = true;
            for (int i = 0; i < 128; ++i) codes = codes && g[i] <= 8;
            if (!codes) {
                fault(path, where, "holds a terrain code above 8");
                continue;
            }
            // The defender's commander stands on the last keep in column-major order.
            int kx = -1, ky = -1;
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 8; ++y)
                    if (at(x, y) == 7) kx = x, ky = y;
            if (kx < 0) {
                fault(path, where, "has no keep");
                continue;
            }
            // The terrains a unit can be set down on. Gates (5) and the keep (7) are not among
            // them, though the search further down may pass both.
            auto deployable = [&](int x, int y) {
                int t = at(x, y);
                return t == 0 || t == 1 || t == 2 || t == 4;
            };
            // Rings 1-3 around the keep: the only squares the other defenders are tried on.
            bool ring_square[16][8] = {};
            int room = 0;
            // Goes out in eight straight directions, so ring 2 has (kx + 2, ky) but not (kx + 2,
            // ky + 1). r = 0 only marks the keep itself. A keep in the corner (0, 0) has just 3 *
            // 3 = 9 squares, and all must be usable.
            for (int r = 0; r <= 3; ++r)
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        int x = kx + r * dx, y = ky + r * dy;
                        if (x < 0 || y < 0 || x > 15 || y > 7 || ring_square[x][y]) continue;
                        ring_square[x][y] = true;
                        if (r > 0 && deployable(x, y)) ++room;
                    }
            if (room < 9)
                fault(path, where, "only " + std::to_string(room) +
                                       " squares around the keep for the nine other defenders");
            // Which edges attackers can enter by.
            std::set<char> edges;
            // Castles are entered from the west only, whatever the letters say.
            if (m == 1) edges.insert('W');
            else if (letters_known) edges = entry_letters[c];
            else edges = {'W', 'N', 'E', 'S'};
            for (char e : edges) {
                int free = 0;
                std::vector<std::pair<int, int>> band;
                for (int x = 0; x < 16; ++x)
                    for (int y = 0; y < 8; ++y) {
                        // An edge is a band two squares deep: W is columns 0-1, E 14-15, N rows
                        // 0-1, S 6-7.
                        bool in = (e == 'W' && x < 2) || (e == 'E' && x > 13) || (e == 'N' && y < 2) ||
                                  (e == 'S' && y > 5);
                        if (!in) continue;
                        band.push_back({x, y});
                        // The rings are left out because defenders may already stand there.
                        if (deployable(x, y) && !ring_square[x][y]) ++free;
                    }
                if (free < 5)
                    fault(path, where, std::string("the ") + e + " edge has room for " +
                                           std::to_string(free) + " attackers, not five");
                // Can attackers from this edge reach the keep? Gates open when pushed; with
                // them shut a castle's keep must be out of reach.
                for (int gates_open = 0; gates_open < 2; ++gates_open) {
                    // Flood search from every usable square of the band, begun afresh for each
                    // gate setting. A square is marked when it is pushed, so none is pushed twice.
                    bool seen[16][8] = {};
                    std::vector<std::pair<int, int>> todo;
                    for (auto [x, y] : band)
                        if (deployable(x, y)) seen[x][y] = true, todo.push_back({x, y});
                    bool reached = false;
                    while (!todo.empty()) {
                        auto [x, y] = todo.back();
                        todo.pop_back();
                        if (x == kx && y == ky) reached = true;
                        // Steps go diagonally too, so two wall squares that touch only at their
                        // corners do not close a castle.
                        for (int dx = -1; dx <= 1; ++dx)
                            for (int dy = -1; dy <= 1; ++dy) {
                                int nx = x + dx, ny = y + dy;
                                if (nx < 0 || ny < 0 || nx > 15 || ny > 7 || seen[nx][ny]) continue;
                                int t = at(nx, ny);
                                // Gates let the search through only in the second round; terrains
                                // 3, 6 and 8 stop it in both.
                                bool pass = deployable(nx, ny) || t == 7 || (gates_open && t == 5);
                                if (pass) seen[nx][ny] = true, todo.push_back({nx, ny});
                            }
                    }
                    // On both kinds of map the keep must be reachable with the gates open; the
                    // enclosure test is for castles alone.
                    if (gates_open && !reached)
                        fault(path, where, std::string("attackers from the ") + e + " edge cannot reach the keep");
                    if (!gates_open && reached && m == 1)
                        fault(path, where, "the keep is not enclosed by walls and gates");
                }
            }
        }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: check_data REDIZ.INI rediz.cg2 rediz.map\n");
        return 2;
    }
    static Country cs[COUNTRY_COUNT];
    static Busho bs[BUSHO_SLOTS];
    // The scenario goes first because it fills entry_letters. They are used only if it added no
    // fault at all; the other two checks run in any case.
    int before = faults;
    bool scenario = check_scenario(argv[1], cs, bs);
    bool letters = scenario && faults == before;
    check_pictures(argv[2]);
    check_battlefields(argv[3], letters);
    if (faults > 0) {
        std::printf("%d fault%s found\n", faults, faults == 1 ? "" : "s");
        return 1;
    }
    int generals = 0;
    while (generals < BUSHO_MAX && bs[generals].country != COUNTRY_NONE) ++generals;
    std::printf("data sound: 30 countries, %d generals, 18 pictures, 60 battlefields\n", generals);
    return 0;
}
