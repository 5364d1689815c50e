/*
 * Gives the rest of the battle its shared tables and its lookups from side and member to general,
 * and from square to terrain. The soldier counts all go through member_busho, so bad slots count
 * as 0.
 */
#include "battle/battle_state.h"

#include <cstring>

#include "tables/game_state.h"
#include "text/text.h"

const TextId time_names[3] = {T_TIME_MORNING, T_TIME_NOON, T_TIME_NIGHT};
const TextId terrain_names[9] = {T_TERRAIN_PLAIN, T_TERRAIN_FOREST, T_TERRAIN_HILLS, T_TERRAIN_WATER, T_TERRAIN_TOWN,
                                   T_TERRAIN_GATE, T_TERRAIN_WALL, T_TERRAIN_KEEP, T_TERRAIN_MOUNTAIN};
// Indexed by keypad digit, with y growing downwards: 7 is (-1, -1), up and left.
const int16_t dir_dx[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
const int16_t dir_dy[10] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};

int16_t terrain_pics[9][PICTURE_WORDS];
int16_t unit_pics[2][3][PICTURE_WORDS];


Busho& member_busho(int side, int j) {
    static Busho nobody;
    const WarSide& s = battle.war_sides[side & 1];
    if (j >= 0 && j < WAR_MEMBERS) {
        int b = s.members[j];
        if (b >= 0 && b < BUSHO_MAX) return game.bushos[b];
    }
    // The blank record is shared and wiped on each use, so nothing written to it lasts.
    std::memset(&nobody, 0, sizeof nobody);
    nobody.country = COUNTRY_NONE;
    return nobody;
}

int16_t member_soldiers(int side, int j) { return member_busho(side, j).soldiers; }

int16_t side_soldiers(int side) {
    int16_t sum = 0;
    for (int j = 0; j <= battle.war_sides[side].last_member && j < WAR_MEMBERS; ++j)
        sum = static_cast<int16_t>(sum + member_soldiers(side, j));
    return sum;
}

int16_t terrain_at(int x, int y) { return battle.battle_grid[battle.battle_map & 1][x][y]; }
