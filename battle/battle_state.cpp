#include "battle/battle_state.h"

#include <cstring>

#include "game/game_state.h"

BattleState battle;
const char time_names[3][5] = {"朝", "昼", "夜"};
const char terrain_names[9][11] = {"平地", "森林", "低山", "川、海", "町",
                                   "城門", "城壁", "城、本丸", "高山"};
const int16_t dir_dx[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
const int16_t dir_dy[10] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};

int16_t terrain_pics[9][PICTURE_WORDS];
int16_t unit_pics[2][3][PICTURE_WORDS];

int16_t battle_ai_both_sides = 0;

Busho& member_busho(int side, int j) {
    static Busho nobody;
    const WarSide& s = war_sides[side & 1];
    if (j >= 0 && j < WAR_MEMBERS) {
        int b = s.members[j];
        if (b >= 0 && b < BUSHO_MAX) return bushos[b];
    }
    std::memset(&nobody, 0, sizeof nobody);
    nobody.country = COUNTRY_NONE;
    return nobody;
}

int16_t member_soldiers(int side, int j) { return member_busho(side, j).soldiers; }

int16_t side_soldiers(int side) {
    int16_t sum = 0;
    for (int j = 0; j <= war_sides[side].last_member && j < WAR_MEMBERS; ++j)
        sum = static_cast<int16_t>(sum + member_soldiers(side, j));
    return sum;
}

int16_t terrain_at(int x, int y) { return battle_grid[battle_map & 1][x][y]; }
