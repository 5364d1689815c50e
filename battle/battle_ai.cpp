// The computer's decisions in battle: the attacker marches on the enemy commander, the
// defender holds its ground, and both wait when the enemy will starve first.
#include "battle/battle_ai.h"

#include "battle/battle_commands.h"
#include "battle/battle_display.h"
#include "battle/battle_state.h"
#include "battle/unit_actions.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "text/text.h"

// Chooses and carries out one action for unit battle.cur_unit of side battle.cur_side.
// ai_battle_turn picks one of four routines by side (0 attacks) and by place in the army (unit 0
// commands); each tests its cases in order, and the first that fits ends the turn. Marching goes
// through ai_advance, which shoots if it can and otherwise walks this table's row for the enemy's
// direction until a square can be entered or attacked. Directions are numbered as on a numeric
// keypad, with 5 for staying put, tried last.
const int16_t ai_dir_pref[10][9] = {
    {5, 5, 5, 5, 5, 5, 5, 5, 5},  // unused
    {1, 4, 2, 7, 3, 8, 6, 9, 5}, {2, 1, 3, 4, 6, 8, 7, 9, 5}, {3, 6, 2, 1, 9, 4, 8, 7, 5},
    {4, 1, 7, 2, 8, 6, 3, 9, 5}, {5, 5, 5, 5, 5, 5, 5, 5, 5}, {6, 3, 9, 2, 8, 7, 1, 4, 5},
    {7, 4, 8, 9, 1, 3, 6, 2, 5}, {8, 7, 9, 4, 6, 2, 1, 3, 5}, {9, 6, 8, 3, 7, 1, 2, 4, 5},
};

namespace {

constexpr int AI_SHOW_TICKS = 4;

int16_t my_x() { return battle.war_sides[battle.cur_side].unit_x[battle.cur_unit]; }
int16_t my_y() { return battle.war_sides[battle.cur_side].unit_y[battle.cur_unit]; }

bool unit_on(int side, int j, int x, int y) {
    const WarSide& s = battle.war_sides[side];
    return s.unit_x[j] == x && s.unit_y[j] == y;
}

// What the side eats in a quarter of the days left.
int16_t need(int side) {
    int days = 30 - battle.battle_day;
    // Both divisions drop the remainder: on day 10, 300 soldiers give 20 * 300 / 30 = 200, and a
    // quarter of that is 50.
    return static_cast<int16_t>(static_cast<int16_t>(days * side_soldiers(side) / 30) / 4);
}

void wait_in_place() {
    con_print(tr(T_AI_WAITS));
    wait_message();
}

bool blocks_computer_fire(int code) {
    return code == TERRAIN_HILL || code == TERRAIN_MOUNTAIN || code == TERRAIN_FOREST ||
           code == TERRAIN_WALL || code == TERRAIN_GATE;
}

void attacker_commander() {
    // The draw is made only while another unit lives, so a lone commander takes one number fewer
    // from the random sequence.
    if (!only_commander_left() && game_rand() % 5 == 0) {
        con_print(tr(T_AI_RUMOUR));
        wait_message();
        spread_rumour();
        return;
    }
    if (enemy_starves_first()) {
        wait_in_place();
        return;
    }
    // An even draw makes him wait, but only up to day 20, with enough provisions and another unit
    // alive; otherwise he marches whatever the draw.
    if (game_rand() % 2 != 0 || battle.battle_day > 20 || provisions_short() || only_commander_left()) {
        ai_advance(0);
        return;
    }
    wait_in_place();
}

void attacker_other() {
    if (enemy_starves_first()) wait_in_place();
    else ai_advance(0);
}

void defender_commander() {
    int16_t k = 0;
    int16_t near = enemy_soldiers_near(0, &k);
    int16_t mine = member_soldiers(battle.cur_side, battle.cur_unit);
    int d = battle.war_sides[1].country;
    // Flight needs more than three times his soldiers beside him: 50 flee from 151, not from 150.
    // With no adjacent country under the same ruler, the tests below still apply.
    if (battle.battle_map == 0 && mine * 3 < near) {
        bool found = false;
        for (int c = 0; c < COUNTRY_COUNT; ++c)
            if (is_adjacent(d, c) && game.countries[c].ruler == game.countries[d].ruler) {
                // The loop runs on after a match, so the highest-numbered suitable country becomes
                // the refuge.
                battle.retreat_to = static_cast<int16_t>(c);
                battle.retreating = 1;
                battle.end_state = END_RETREAT;
                battle.winner = static_cast<int16_t>(1 - battle.cur_side);
                found = true;
            }
        if (found) return;
    }
    if (battle.battle_map == 0 && mine * 2 < near && terrain_at(my_x(), my_y()) == TERRAIN_KEEP) {
        cmd_hold_castle();
        return;
    }
    if (enemy_starves_first()) {
        wait_in_place();
        return;
    }
    if (provisions_short()) {
        ai_advance(0);
        return;
    }
    wait_in_place();
}

void defender_other() {
    // g serves twice: as the extra reach of the search and as the kind of attack given to
    // resolve_attack.
    int g = battle.war_sides[battle.cur_side].ammo[battle.cur_unit] != 0 ? 1 : 0;
    if (enemy_starves_first()) {
        wait_in_place();
        return;
    }
    int enemy = 1 - battle.cur_side;
    int x = my_x(), y = my_y();
    int close = -1;
    for (int j = 0; j <= last_of(enemy); ++j) {
        const WarSide& s = battle.war_sides[enemy];
        int ddx = s.unit_x[j] - x, ddy = s.unit_y[j] - y;
        // A later match replaces an earlier one, so the adjacent enemy with the highest index is
        // chosen.
        if (member_soldiers(enemy, j) > 0 && ddx >= -1 && ddx <= 1 && ddy >= -1 && ddy <= 1) close = j;
    }
    if (close >= 0) {
        ai_advance(close);
        return;
    }
    int16_t k = 0;
    // Living adjacent enemies were handled above, so a hit here is two squares away and needs g =
    // 1.
    if (enemy_soldiers_near(g, &k) != 0) {
        resolve_attack(k, g);
        return;
    }
    if (ai_try_gun(0)) return;
    if (provisions_short()) {
        ai_advance(0);
        return;
    }
    wait_in_place();
}

}  // namespace

// Sums the living enemies in a block 3 + 2 * reach squares wide around the acting unit. k keeps
// the last one found (greatest x, then greatest y, then lowest index) and is left untouched when
// there is none.
int16_t enemy_soldiers_near(int reach, int16_t* k) {
    int enemy = 1 - battle.cur_side;
    int x = my_x(), y = my_y();
    int16_t total = 0;
    for (int i = -1 - reach; i <= reach + 1; ++i)
        for (int j = -1 - reach; j <= reach + 1; ++j)
            for (int m = last_of(enemy); m >= 0; --m)
                if (member_soldiers(enemy, m) > 0 && unit_on(enemy, m, x + i, y + j)) {
                    total = static_cast<int16_t>(total + member_soldiers(enemy, m));
                    *k = static_cast<int16_t>(m);
                }
    return total;
}

// Returns 1 only after a shot, which has then used up the unit's action.
int16_t ai_try_gun(int a) {
    if (battle.war_sides[battle.cur_side].ammo[battle.cur_unit] == 0 ||
        member_busho(battle.cur_side, battle.cur_unit).unit_type != UNIT_GUN)
        return 0;
    int enemy = 1 - battle.cur_side;
    int x = my_x(), y = my_y();
    if (member_soldiers(enemy, a) <= 0) return 0;
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            if (!unit_on(enemy, a, x + j, y + i)) continue;
            // Division rounds towards zero, so a target at j = 2, i = -1 is checked through the
            // square (x + 1, y). For an adjacent target this gives the unit's own square, whose
            // terrain is ignored because far is false.
            int mx = x + j / 2, my = y + i / 2;
            int between = on_grid(mx, my) ? terrain_at(mx, my) : TERRAIN_PLAIN;
            bool far = i == 2 || i == -2 || j == 2 || j == -2;
            if (far && blocks_computer_fire(between)) continue;
            resolve_attack(a, 1);
            return 1;
        }
    return 0;
}

void ai_advance(int a) {
    if (ai_try_gun(a)) return;
    int enemy = 1 - battle.cur_side;
    const WarSide& me = battle.war_sides[battle.cur_side];
    const WarSide& es = battle.war_sides[enemy];
    int x = my_x(), y = my_y();
    int col = x > es.unit_x[a] ? -1 : (x < es.unit_x[a] ? 1 : 0);
    // From (5, 6), an enemy at (3, 2) gives col = -1 and h = 8 - 1 = 7, so the squares are tried
    // in the order 7, 4, 8, 9 and so on.
    int h = es.unit_y[a] < y ? 8 + col : (es.unit_y[a] > y ? 2 + col : 5 + col);
    for (int i = 0; i < 9; ++i) {
        int l = ai_dir_pref[h][i];
        int m = x + dir_dx[l], n = y + dir_dy[l];
        if (!on_grid(m, n)) continue;
        int code = terrain_at(m, n);
        if (code == TERRAIN_MOUNTAIN || code == TERRAIN_WATER || code == TERRAIN_WALL) continue;
        bool own = false;
        for (int j = 0; j <= last_of(battle.cur_side); ++j)
            if (j != battle.cur_unit && member_soldiers(battle.cur_side, j) > 0 &&
                unit_on(battle.cur_side, j, m, n))
                own = true;
        if (own) continue;
        // Refusing the square it came from keeps a unit from swinging between two squares at an
        // obstacle; staying put is exempt, as the last resort.
        if (l != 5 && me.prev_x[battle.cur_unit] == m && me.prev_y[battle.cur_unit] == n) continue;
        if (unit_on(enemy, a, m, n)) {
            resolve_attack(a, 0);
            return;
        }
        for (int j = 0; j <= last_of(enemy); ++j)
            if (member_soldiers(enemy, j) > 0 && unit_on(enemy, j, m, n)) {
                resolve_attack(j, 0);
                return;
            }
        move_unit(dir_dx[l], dir_dy[l]);
        return;
    }
}

int16_t only_commander_left() {
    int alive = 0;
    for (int j = 0; j <= last_of(battle.cur_side); ++j)
        if (member_soldiers(battle.cur_side, j) > 0) ++alive;
    return alive == 1;
}

int16_t provisions_short() { return battle.war_sides[battle.cur_side].provisions < need(battle.cur_side); }

// Both comparisons are strict: provisions exactly equal to the need count neither as enough for
// this side nor as short for the enemy.
int16_t enemy_starves_first() {
    int enemy = 1 - battle.cur_side;
    return battle.war_sides[battle.cur_side].provisions > need(battle.cur_side) &&
           battle.war_sides[enemy].provisions < need(enemy);
}

int16_t ai_battle_turn() {
    // Hold the highlight a moment so the player sees which of the computer's units acts;
    // a move makes no message of its own and would otherwise pass unseen.
    wait_ticks(AI_SHOW_TICKS);
    highlight_square(my_x(), my_y());
    if (battle.cur_side == 0) {
        if (battle.cur_unit == 0) attacker_commander();
        else attacker_other();
    } else {
        if (battle.cur_unit == 0) defender_commander();
        else defender_other();
    }
    return 0;
}
