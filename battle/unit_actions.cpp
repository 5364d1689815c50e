// A step (or an attempt on a gate), an attack, and a rumour, for the acting unit.
#include "battle/unit_actions.h"

#include <cmath>

#include "battle/battle_display.h"
#include "battle/battle_state.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "text/text.h"

namespace {

// These factors scale the damage of one exchange in resolve_attack. KEEP_FACTOR serves twice: for
// a target standing in a keep, and for the target's reply when the attacker stands in one.
constexpr double CAVALRY_FACTOR = 0.5;
constexpr double FOREST_FACTOR = 0.9;
constexpr double HILL_FACTOR = 0.8;
constexpr double KEEP_FACTOR = 0.7;
constexpr double GUN_FACTOR = 2.0;
constexpr double FOOT_TARGET_FACTOR = 0.85;
constexpr double NIGHT_RAID_FACTOR = 2.0;
constexpr double DAMAGE_DIVISOR = 20.0;

// A unit's fighting strength; training times morale below 0 counts as no strength at all
// rather than a square root of a negative number.
double strength(int side, const Busho& b) {
    double drill = b.training * battle.war_sides[side].morale;
    double s = b.soldiers * b.combat * std::sqrt(drill > 0.0 ? drill : 0.0);
    return s > 0.0 ? s : 0.0;
}

// Rounds the damage to the nearest whole soldier and stops at 0: 5 soldiers taking 7.6 lose 8 and
// end at 0, not -3. The tests for a fallen unit compare with exactly 0 and rely on this.
int16_t after_loss(int16_t soldiers, double damage) {
    int loss = static_cast<int>(std::lround(damage));
    int left = soldiers - loss;
    return static_cast<int16_t>(left > 0 ? left : 0);
}

void report_capture(const Busho& b) {
    con_printf(tr(T_CAPTURED), name_text(b.name).s);
    if (game.sound_on) {
        beep(3623, 2);
        beep(4065, 2);
        beep(4561, 4);
    }
    wait_message();
}

}  // namespace

void move_unit(int dx, int dy) {
    WarSide& s = battle.war_sides[battle.cur_side];
    int x = s.unit_x[battle.cur_unit], y = s.unit_y[battle.cur_unit];
    int nx = x + dx, ny = y + dy;
    if (!on_grid(nx, ny)) return;
    if (terrain_at(nx, ny) == TERRAIN_GATE) {
        // The enemy commander's training sets the resistance: at 90, v is 0 to 99 against u from 0
        // to 499, so the gate opens about nine times in ten. The fallback of 1 avoids a division
        // by zero. The defender (side 1) gets through whatever the draws say.
        int guard = member_busho(1 - battle.cur_side, 0).training + 10;
        int v = game_rand() % (guard > 0 ? guard : 1);
        int u = game_rand() % 500;
        set_cursor(0, world.modes.screen_rows - 1);
        if (u > v || battle.cur_side == 1) {
            // Opening the gate uses up the action: the cell turns to plain, but the unit stays
            // where it is and needs another step to enter.
            battle.battle_grid[battle.battle_map & 1][nx][ny] = TERRAIN_PLAIN;
            draw_terrain_cell(nx, ny);
            set_cursor(0, world.modes.screen_rows - 1);
            con_print(tr(T_GATE_OPENS));
            if (game.sound_on) beep(2417, 2);
        } else {
            con_print(tr(T_GATE_HOLDS));
            if (game.sound_on) beep(4065, 2);
        }
        wait_message();
        return;
    }
    // The old position is saved and its cell redrawn before the coordinates change; draw_unit
    // receives only side and member, so the new ones must be stored before it is called.
    s.prev_x[battle.cur_unit] = static_cast<int16_t>(x);
    s.prev_y[battle.cur_unit] = static_cast<int16_t>(y);
    draw_terrain_cell(x, y);
    s.unit_x[battle.cur_unit] = static_cast<int16_t>(nx);
    s.unit_y[battle.cur_unit] = static_cast<int16_t>(ny);
    draw_unit(battle.cur_side, battle.cur_unit);
    if (game.sound_on) beep(3623, 1);
}

// One exchange of blows: w is the damage to the target and y the damage of its reply to the
// attacker. Both are worked out before either loss is applied, so the reply comes at the target's
// full strength.
void resolve_attack(int a, int gun) {
    int me = battle.cur_side, enemy = 1 - battle.cur_side;
    WarSide& ms = battle.war_sides[me];
    const WarSide& es = battle.war_sides[enemy];
    Busho& att = member_busho(me, battle.cur_unit);
    Busho& tgt = member_busho(enemy, a);
    int ax = ms.unit_x[battle.cur_unit], ay = ms.unit_y[battle.cur_unit];
    int tx = es.unit_x[a], ty = es.unit_y[a];
    int dx = tx - ax, dy = ty - ay;

    for (int i = 0; i < 8; ++i) {
        highlight_square(tx, ty);
        if (game.sound_on) beep(3046, 1);
        highlight_square(ax, ay);
        if (game.sound_on) beep(4561, 1);
        else wait_ticks(3);
    }

    int t_code = on_grid(tx, ty) ? terrain_at(tx, ty) : TERRAIN_PLAIN;
    int a_code = on_grid(ax, ay) ? terrain_at(ax, ay) : TERRAIN_PLAIN;
    double f = att.unit_type == UNIT_CAVALRY ? CAVALRY_FACTOR : 1.0;
    // Terrain replaces the cavalry factor instead of multiplying it, while the gun, foot and night
    // factors multiply what stands. Gunfire at a foot unit in a forest gives 0.9 * 2.0 * 0.85 =
    // 1.53.
    if (t_code == TERRAIN_FOREST) f = FOREST_FACTOR;
    if (t_code == TERRAIN_HILL) f = HILL_FACTOR;
    if (t_code == TERRAIN_KEEP) f = KEEP_FACTOR;
    if (gun) {
        f *= GUN_FACTOR;
        // The count is not tested here, so the caller must choose gunfire only for a unit with
        // ammunition left.
        --ms.ammo[battle.cur_unit];
    }
    if (tgt.unit_type == UNIT_FOOT) f *= FOOT_TARGET_FACTOR;
    // The draw is made only for foot attackers when time_of_day is 2; combat 90 doubles the damage
    // in 90 of 300 cases.
    if (att.unit_type == UNIT_FOOT && battle.time_of_day == 2 && game_rand() % 300 < att.combat)
        f *= NIGHT_RAID_FACTOR;

    double r = a_code == TERRAIN_KEEP ? KEEP_FACTOR : 1.0;
    // Gunfire from two squares away halves the reply, to 0.35 if the attacker also stands in a
    // keep.
    if (gun && (dx == 2 || dx == -2 || dy == 2 || dy == -2)) r /= 2.0;

    // With 100 soldiers, combat 80, training 100 and morale 1.0, strength is 100 * 80 * 10 =
    // 80000; its root, about 283, over 20 gives 14 soldiers lost at factor 1.
    double w = std::sqrt(strength(me, att)) * f / DAMAGE_DIVISOR;
    double y = std::sqrt(strength(enemy, tgt)) * r / DAMAGE_DIVISOR;
    // Reached when neither side has any strength, for instance with training 0 on both; a coin
    // toss then costs one side a single soldier.
    if (w + y == 0.0) {
        if (game_rand() % 2 != 0) w = 1.0;
        else y = 1.0;
    }
    tgt.soldiers = after_loss(tgt.soldiers, w);
    att.soldiers = after_loss(att.soldiers, y);

    clear_text_area();
    set_cursor(0, 5);
    if (gun) con_print(tr(T_GUNFIRE));
    con_printf("%s:%4d\n--> %s:%4d", name_text(att.name).s, att.soldiers, name_text(tgt.name).s,
               tgt.soldiers);
    if (game.sound_on)
        for (int i = 0; i < 3; ++i) {
            beep(3046, 2);
            wait_ticks(3);
        }
    wait_message();

    if (a_code == TERRAIN_TOWN || t_code == TERRAIN_TOWN) {
        con_print(tr(T_TOWN_TURMOIL));
        wait_message();
        // Side 1 is the defender, whose country is the battlefield, so its town suffers whoever
        // attacks. The fraction is dropped: 55 becomes 49.
        Country& c = game.countries[battle.war_sides[1].country];
        c.town = static_cast<int16_t>(c.town * 0.9);
    }

    if (att.soldiers == 0) {
        draw_terrain_cell(ax, ay);
        report_capture(att);
    } else if (tgt.soldiers == 0) {
        draw_terrain_cell(tx, ty);
        report_capture(tgt);
    }

    // The attacker's commander is tested last, so if both commanders have no soldiers the
    // defender's win overwrites the other.
    if (member_soldiers(1, 0) == 0) {
        battle.winner = 0;
        battle.end_state = END_COMMANDER_KILLED;
    }
    if (member_soldiers(0, 0) == 0) {
        battle.winner = 1;
        battle.end_state = END_COMMANDER_KILLED;
    }
}

void spread_rumour() {
    int me = battle.cur_side, enemy = 1 - battle.cur_side;
    // Politics 80 succeeds in 80 of 200 cases; a failure costs the speaker's own side the same
    // tenth of morale. The cuts compound, 1.2 to 1.08 to 0.972, but damage follows the fourth root
    // of morale, so each lowers it by under 3 percent.
    if (game_rand() % 200 < member_busho(me, battle.cur_unit).politics) {
        con_printf(tr(T_MORALE_FALLS), battle.side_names[enemy]);
        battle.war_sides[enemy].morale *= 0.9;
        if (game.sound_on) {
            beep(2714, 2);
            beep(2714, 2);
        }
    } else {
        con_printf(tr(T_MORALE_FELL), battle.side_names[me]);
        battle.war_sides[me].morale *= 0.9;
        if (game.sound_on) {
            beep(4561, 2);
            beep(4561, 2);
        }
    }
    wait_message();
}
