/*
 * Builds a small known world for the battle tests and drives the headless host that plays it. A
 * test calls reset_world first, since it wipes the shared world, then adds generals and passes the
 * slots add_general returns to set_side, whose list order gives the unit indices put_unit takes.
 * Keys then come from open_keys, or from open_keys_traced when the test wants to read the screens
 * back through traced_screens.
 */
#include "tests/battle/battle_world.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "host/host.h"
#include "frame/screen.h"

void reset_world() {
    world = World{};  // every case starts from a fresh World
    // Marks every slot free before the loop seats one daimyo per country; add_general finds its
    // slots by this value.
    for (Busho& b : game.bushos) b.country = COUNTRY_NONE;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        Country& k = game.countries[c];
        std::snprintf(k.name, sizeof k.name, "国%02d", c + 1);
        k.gold = k.rice = k.town = k.kokudaka = k.loyalty = 100;
        k.ruler = static_cast<int16_t>(c);
        k.control = 1;
        Busho& b = game.bushos[c];
        std::snprintf(b.name, sizeof b.name, "家%02d 殿", c + 1);
        b.politics = b.combat = b.charisma = b.training = 50;
        b.soldiers = 50;
        b.action = 100;
        b.country = static_cast<int16_t>(c);
        b.rank = RANK_DAIMYO;
        b.unit_type = UNIT_FOOT;
    }
    game.countries[29].is_player = 1;
    battle.battle_day = 1;
    battle.cur_side = 1;
    game.entry_side = 'W';
    std::snprintf(battle.side_names[0], sizeof battle.side_names[0], "攻め");
    std::snprintf(battle.side_names[1], sizeof battle.side_names[1], "守り");
    battle.war_sides[0].morale = battle.war_sides[1].morale = 1.0;
}

// The neighbour list is a string of two-digit, one-based numbers, so half its length before the
// append is the new neighbour's index in entry_sides. Linking 0 to 1 first writes "02" and
// entry_sides[0]; the next link finds length 2 and fills entry_sides[1].
static void append_neighbour(int a, int b, char letter) {
    Country& k = game.countries[a];
    size_t n = std::strlen(k.neighbors);
    std::snprintf(k.neighbors + n, sizeof k.neighbors - n, "%02d", b + 1);
    k.entry_sides[n / 2] = letter;
}

void link_countries(int a, int b, char a_enters_b, char b_enters_a) {
    append_neighbour(a, b, a_enters_b);
    append_neighbour(b, a, b_enters_a);
}

int add_general(int country, int rank, int unit_type, int soldiers, int combat, int training,
                int action, const char* name) {
    // Slots from 100 up keep clear of the daimyos, who sit at their country's index; after a reset
    // the first general gets 100, the next 101.
    int slot = 100;
    while (game.bushos[slot].country != COUNTRY_NONE) ++slot;
    Busho& b = game.bushos[slot];
    std::memset(&b, 0, sizeof b);
    if (name) std::snprintf(b.name, sizeof b.name, "%s", name);
    else std::snprintf(b.name, sizeof b.name, "将%03d", slot);
    b.politics = 50;
    b.combat = static_cast<int16_t>(combat);
    b.charisma = 50;
    b.soldiers = static_cast<int16_t>(soldiers);
    b.training = static_cast<int16_t>(training);
    b.country = static_cast<int16_t>(country);
    b.rank = static_cast<int16_t>(rank);
    b.action = static_cast<int16_t>(action);
    b.unit_type = static_cast<int16_t>(unit_type);
    return slot;
}

void set_side(int side, int country, int provisions, std::initializer_list<int> members) {
    WarSide& s = battle.war_sides[side];
    s.country = static_cast<int16_t>(country);
    s.provisions = static_cast<int16_t>(provisions);
    // Clears members left by an earlier call, so a shorter list leaves -1 behind it. last_member
    // is an index, not a count: three members give 2, an empty list -1.
    for (int16_t& m : s.members) m = -1;
    int j = 0;
    for (int m : members) s.members[j++] = static_cast<int16_t>(m);
    s.last_member = static_cast<int16_t>(j - 1);
}

void set_map(int m, MapRows rows) {
    for (int y = 0; y < MAP_H; ++y)
        for (int x = 0; x < MAP_W; ++x) battle.battle_grid[m][x][y] = static_cast<int8_t>(rows[y][x] - '0');
}

// Each country takes 256 bytes: 128 for the field, then 128 for the castle, 16 to a row. Every map
// first gets a 7 at x 12, y 4; for country 1's castle that is byte 256 + 128 + 64 + 12 = 460. The
// given rows then overwrite country c's two maps, that square included.
std::string battlefield_file(int c, MapRows field, MapRows castle) {
    std::string out(BATTLEFIELD_FILE_SIZE, '\0');
    for (int k = 0; k < COUNTRY_COUNT; ++k)
        for (int m = 0; m < 2; ++m) out[static_cast<size_t>(256 * k + 128 * m + 16 * 4 + 12)] = 7;
    for (int m = 0; m < 2; ++m) {
        const char* const* rows = m == 0 ? field : castle;
        for (int y = 0; y < MAP_H; ++y)
            for (int x = 0; x < MAP_W; ++x)
                out[static_cast<size_t>(256 * c + 128 * m + 16 * y + x)] = static_cast<char>(rows[y][x] - '0');
    }
    return out;
}

void put_unit(int side, int j, int x, int y) {
    WarSide& s = battle.war_sides[side];
    // The previous position is set too, so a freshly placed unit doesn't count as having moved.
    s.unit_x[j] = s.prev_x[j] = static_cast<int16_t>(x);
    s.unit_y[j] = s.prev_y[j] = static_cast<int16_t>(y);
}

void open_keys(const char* keys) { ASSERT_TRUE(headless_host_open_script(keys, 25, 0)); }

static std::string trace_path() {
    return test_dir() + "/battle-trace";
}

void open_keys_traced(const char* keys) {
    std::string keys_path = trace_path() + ".keys";
    write_file(keys_path, keys);
    screen_reset(25);
    // The options hold bare pointers into these strings, so they are static to outlive this call;
    // the next call reassigns them.
    static std::string kp, tp;
    kp = keys_path;
    tp = trace_path();
    // A trace that is there would be replaced only when the host closes; a new one is
    // written as it goes, for the test to read.
    std::remove(tp.c_str());
    HostOptions o;
    o.kind = HOST_HEADLESS;
    o.keys_path = kp.c_str();
    o.trace_path = tp.c_str();
    o.dump_path = nullptr;
    headless_host_open(o);
}

std::string traced_screens() { return read_file(trace_path()); }

std::string screen_text() {
    std::string out;
    // Room for four UTF-8 bytes per column and the terminating zero.
    char line[SCREEN_COLS * 4 + 1];
    for (int row = 0; row < screen.rows; ++row) {
        screen_row_utf8(row, line, sizeof line);
        out += line;
        out += '\n';
    }
    return out;
}

InDir::InDir(const std::string& dir) {
    char buf[4096];
    // If the current directory can't be read, "." makes the destructor's chdir stay where it is.
    old = getcwd(buf, sizeof buf) ? buf : ".";
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
}

InDir::~InDir() {
    if (chdir(old.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << old;
}

