// The battlefield file (its bytes checked and taken, the file read by a thin layer above) and
// the placing of both armies on the map in use.
#include <cstdio>
#include <cstring>

#include "battle/battle_state.h"
#include "battle/war.h"
#include "files/safe_read.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "text/text.h"

namespace {

unsigned char file_bytes[BATTLEFIELD_FILE_SIZE + 1];  // one more, to see a file that is too long
unsigned char kept_bytes[BATTLEFIELD_FILE_SIZE];       // the file as start-up checked it
bool bytes_kept = false;

// Squares an army may be placed on; the keep is kept for the defender's commander.
bool deployable(int code) {
    return code == TERRAIN_PLAIN || code == TERRAIN_FOREST || code == TERRAIN_HILL ||
           code == TERRAIN_TOWN;
}

void set_message(char* msg, int cap, const char* text) {
    if (msg && cap > 0) std::snprintf(msg, static_cast<size_t>(cap), "%s", text);
}

[[noreturn]] void battlefield_failure(const char* text) {
    clear_text_area();
    con_print(text);
    show_cursor();
    end_program(0);
}

// Whether one of members 0..upto-1 of the side stands on (x, y).
bool stands_on(int side, int upto, int x, int y) {
    const WarSide& s = battle.war_sides[side];
    for (int j = 0; j < upto && j < WAR_MEMBERS; ++j)
        if (s.unit_x[j] == x && s.unit_y[j] == y) return true;
    return false;
}

// A square taken by a unit already placed: the defenders before defender_upto and the
// attackers before attacker_upto.
bool occupied(int x, int y, int defender_upto, int attacker_upto) {
    return stands_on(1, defender_upto, x, y) || stands_on(0, attacker_upto, x, y);
}

int distance_to_box(int x, int y, int x0, int y0, int x1, int y1) {
    int ddx = x < x0 ? x0 - x : (x > x1 ? x - x1 : 0);
    int ddy = y < y0 ? y0 - y : (y > y1 ? y - y1 : 0);
    return ddx > ddy ? ddx : ddy;
}

// The free square nearest to the box (x0, y0)-(x1, y1), by steps in any of the eight
// directions, earlier columns and rows first among equals. A deployable square is preferred;
// on a map without any, any free square serves, so a unit always gets a place.
void nearest_free(int x0, int y0, int x1, int y1, int defender_upto, int attacker_upto,
                  int16_t* out_x, int16_t* out_y) {
    int best = -1, best_any = -1;
    int bx = 0, by = 0, ax = 0, ay = 0;
    for (int x = 0; x < MAP_W; ++x)
        for (int y = 0; y < MAP_H; ++y) {
            if (occupied(x, y, defender_upto, attacker_upto)) continue;
            int d = distance_to_box(x, y, x0, y0, x1, y1);
            if (deployable(terrain_at(x, y)) && (best < 0 || d < best)) {
                best = d;
                bx = x;
                by = y;
            }
            if (best_any < 0 || d < best_any) {
                best_any = d;
                ax = x;
                ay = y;
            }
        }
    if (best < 0) {
        bx = ax;
        by = ay;
    }
    *out_x = static_cast<int16_t>(bx);
    *out_y = static_cast<int16_t>(by);
}

void place(WarSide& s, int k, int x, int y) {
    s.unit_x[k] = s.prev_x[k] = static_cast<int16_t>(x);
    s.unit_y[k] = s.prev_y[k] = static_cast<int16_t>(y);
}

void deploy_defender_commander() {
    WarSide& d = battle.war_sides[1];
    bool found = false;
    for (int x = 0; x < MAP_W; ++x)
        for (int y = 0; y < MAP_H; ++y)
            if (terrain_at(x, y) == TERRAIN_KEEP) {
                d.unit_x[0] = static_cast<int16_t>(x);
                d.unit_y[0] = static_cast<int16_t>(y);
                found = true;
            }
    // A map without a keep: the commander takes the middle of the field instead of
    // whatever square the last war left him on.
    if (!found) nearest_free(7, 3, 8, 4, 0, 0, &d.unit_x[0], &d.unit_y[0]);
}

void deploy_defender_others() {
    WarSide& d = battle.war_sides[1];
    // marks[ring][dx + 1][dy + 1]: the offsets tried so far in this deployment.
    bool marks[4][3][3] = {};
    int last = d.last_member < WAR_MEMBERS ? d.last_member : WAR_MEMBERS - 1;
    for (int k = 1; k <= last; ++k) {
        int r = 0;
        bool placed = false;
        while (r <= 3) {
            int dx = 1 - game_rand() % 3;
            int dy = 1 - game_rand() % 3;
            if (marks[r][dx + 1][dy + 1]) {
                bool all = true;
                for (auto& row : marks[r])
                    for (bool m : row) all = all && m;
                if (all) ++r;
                continue;
            }
            marks[r][dx + 1][dy + 1] = true;
            int x = d.unit_x[0] + r * dx, y = d.unit_y[0] + r * dy;
            if (!on_grid(x, y) || stands_on(1, k, x, y) || !deployable(terrain_at(x, y))) continue;
            place(d, k, x, y);
            placed = true;
            break;
        }
        // Every offset of rings 0-3 tried without a place: the nearest free square around
        // the commander, so the deployment always ends.
        if (!placed) {
            int16_t x, y;
            nearest_free(d.unit_x[0], d.unit_y[0], d.unit_x[0], d.unit_y[0], k, 0, &x, &y);
            place(d, k, x, y);
        }
    }
}

void deploy_attackers() {
    WarSide& a = battle.war_sides[0];
    int defenders = battle.war_sides[1].last_member + 1;
    if (defenders > WAR_MEMBERS) defenders = WAR_MEMBERS;
    int last = a.last_member < WAR_MEMBERS ? a.last_member : WAR_MEMBERS - 1;
    for (int k = 0; k <= last; ++k) {
        // The entry band: columns x0..x0+w-1, rows y0..y0+h-1.
        int x0, w, y0, h;
        if (battle.battle_map == 1) {
            x0 = 0, w = 2, y0 = 0, h = 8;
        } else if (game.entry_side == 'N') {
            x0 = 0, w = 16, y0 = 0, h = 2;
        } else if (game.entry_side == 'S') {
            x0 = 0, w = 16, y0 = 6, h = 2;
        } else if (game.entry_side == 'E') {
            x0 = 14, w = 2, y0 = 0, h = 8;
        } else if (game.entry_side == 'W') {
            x0 = 0, w = 2, y0 = 0, h = 8;
        } else {
            con_printf(tr(T_NEIGHBOUR_DATA_ERROR), game.entry_side);
            show_cursor();
            end_program(255);
        }
        bool band_has_room = false;
        for (int x = x0; x < x0 + w; ++x)
            for (int y = y0; y < y0 + h; ++y)
                if (!occupied(x, y, defenders, k) && deployable(terrain_at(x, y))) band_has_room = true;
        if (!band_has_room) {
            int16_t x, y;
            nearest_free(x0, y0, x0 + w - 1, y0 + h - 1, defenders, k, &x, &y);
            place(a, k, x, y);
            continue;
        }
        for (;;) {
            int x = x0 + game_rand() % w;
            int y = y0 + game_rand() % h;
            if (occupied(x, y, defenders, k) || !deployable(terrain_at(x, y))) continue;
            place(a, k, x, y);
            break;
        }
    }
}

}  // namespace

int16_t check_battlefield_bytes(const unsigned char* bytes, size_t size, char* msg, int cap) {
    if (size != static_cast<size_t>(BATTLEFIELD_FILE_SIZE)) {
        set_message(msg, cap, tr(T_MAP_BAD_SIZE));
        return 0;
    }
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] > TERRAIN_MOUNTAIN) {
            char text[160];
            std::snprintf(text, sizeof text, tr(T_MAP_BAD_TERRAIN),
                          static_cast<int>(i / BATTLEFIELD_RECORD) + 1, bytes[i]);
            set_message(msg, cap, text);
            return 0;
        }
    return 1;
}

int16_t check_battlefield_file(char* msg, int cap) {
    size_t got = 0;
    int16_t result = read_file_bytes(BATTLEFIELD_FILE, file_bytes, sizeof file_bytes, &got);
    if (result == READ_CANNOT_OPEN) {
        set_message(msg, cap, tr(T_MAP_MISSING));
        return 0;
    }
    if (result != READ_OK) {
        char text[160];
        std::snprintf(text, sizeof text, tr(T_MAP_NOT_A_FILE), refused_kind_words(result));
        set_message(msg, cap, text);
        return 0;
    }
    return check_battlefield_bytes(file_bytes, got, msg, cap);
}

void set_battle_maps(const unsigned char* bytes) {
    const unsigned char* p = bytes + static_cast<size_t>(BATTLEFIELD_RECORD) * battle.war_sides[1].country;
    for (int m = 0; m < 2; ++m)
        for (int y = 0; y < MAP_H; ++y)
            for (int x = 0; x < MAP_W; ++x) battle.battle_grid[m][x][y] = static_cast<int8_t>(*p++);
}

int16_t keep_battlefield_file(char* msg, int cap) {
    bytes_kept = check_battlefield_file(msg, cap) == 1;
    if (bytes_kept) std::memcpy(kept_bytes, file_bytes, sizeof kept_bytes);
    return bytes_kept ? 1 : 0;
}

void load_battle_maps() {
    // The file read and checked at start-up is kept, so that a file changed or removed since
    // cannot end a game halfway. Without it (a battle run on its own) the file is read and
    // checked now: a broken map would put units on codes no rule knows.
    char msg[160];
    if (!bytes_kept && !check_battlefield_file(msg, sizeof msg)) battlefield_failure(msg);
    int c = battle.war_sides[1].country;
    if (c < 0 || c >= COUNTRY_COUNT) battlefield_failure(tr(T_MAP_MISSING));
    set_battle_maps(bytes_kept ? kept_bytes : file_bytes);
}

void deploy_units() {
    if (battle.war_sides[1].last_member >= 0) {
        deploy_defender_commander();
        deploy_defender_others();
    }
    deploy_attackers();
}
