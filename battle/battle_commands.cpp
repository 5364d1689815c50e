// The player's battle menu and its commands for the acting unit.
#include "battle/battle_commands.h"

#include "battle/battle_display.h"
#include "battle/battle_handover.h"
#include "battle/battle_state.h"
#include "battle/unit_actions.h"
#include "battle/war.h"
#include "tables/record_labels.h"
#include "tables/game_state.h"
#include "tables/sit_ins.h"
#include "ui/console.h"
#include "ui/prompts.h"
#include "text/text.h"
#include "host/help_page.h"

namespace {

int16_t my_x() { return battle.war_sides[battle.cur_side].unit_x[battle.cur_unit]; }
int16_t my_y() { return battle.war_sides[battle.cur_side].unit_y[battle.cur_unit]; }

// Whether a unit other than the acting one, with soldiers, stands on (x, y).
bool other_unit_on(int x, int y) {
    // Units without soldiers are passed over, so a square where a unit fell counts as free.
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j <= last_of(side); ++j) {
            if (side == battle.cur_side && j == battle.cur_unit) continue;
            const WarSide& s = battle.war_sides[side];
            if (s.unit_x[j] == x && s.unit_y[j] == y && member_soldiers(side, j) > 0) return true;
        }
    return false;
}

// The country the acting side may withdraw to: a neighbour of the battlefield held by its clan.
// is_adjacent also records entry_side; the armies stand deployed by now, so nothing in this
// war reads it again.
bool retreat_target(int c) {
    return game.countries[c].ruler == game.countries[battle.war_sides[battle.cur_side].country].ruler &&
           is_adjacent(battle.war_sides[1].country, c);
}

// Asked only about the square halfway along a two-square shot. Water, towns, hills and the keep
// let fire through.
bool blocks_player_fire(int code) {
    return code == TERRAIN_MOUNTAIN || code == TERRAIN_FOREST || code == TERRAIN_WALL ||
           code == TERRAIN_GATE;
}

// Moves an offset one step but keeps it within -1-range..range+1. With range 1, an offset of 1 and
// a step of 1 give 2, and a further step leaves it at 2. A step of 0 changes nothing.
int clamp_step(int offset, int step, int range) {
    if (step < 0 && offset > -1 - range) return offset - 1;
    if (step > 0 && offset < range + 1) return offset + 1;
    return offset;
}

}  // namespace

// Redraws the chosen square and its description on each pass, then handles one key. The offset
// restarts at (0, 0) on each call, so a caller that refuses a square and asks again starts from
// the unit itself. After a return of 1 the offsets hold whatever was last chosen and must not be
// used.
int16_t pick_square(int x, int y, int16_t* dx, int16_t* dy, int range) {
    *dx = 0;
    *dy = 0;
    for (;;) {
        int cx = x + *dx, cy = y + *dy;
        highlight_square(cx, cy);
        set_cursor(0, world.modes.screen_rows - 1);
        int code = on_grid(cx, cy) ? terrain_at(cx, cy) : TERRAIN_PLAIN;
        // An unknown code is shown as plain, which keeps the index inside terrain_names.
        if (code < 0 || code > TERRAIN_MOUNTAIN) code = TERRAIN_PLAIN;
        con_printf("--%10s--", tr(terrain_names[code]));
        for (int side = 0; side < 2; ++side)
            for (int j = 0; j <= last_of(side); ++j) {
                const WarSide& s = battle.war_sides[side];
                if (s.unit_x[j] == cx && s.unit_y[j] == cy && member_soldiers(side, j) != 0) {
                    set_cursor(0, world.modes.screen_rows);
                    const Busho& b = member_busho(side, j);
                    con_printf("%-16s(%4d)", name_text(b.name).s, b.soldiers);
                }
            }
        help_keys_set(HELP_KEYS_SQUARE);
        int16_t k = read_char();
        // Wipes the unit line, or a name would stay on screen when the next square is empty.
        write_at(0, world.modes.screen_rows, "                      ");
        // The second toggle restores the square. It comes before the returns below, so no mark is
        // left behind on the field.
        highlight_square(cx, cy);
        if (k == KEY_ENTER || k == KEY_SPACE) {
            // Halving drops the fraction towards zero, so an offset of (2, 1) tests (1, 0) and
            // (-2, 2) tests (-1, 1). Just this one square is tested, and only when an offset
            // reaches 2; neighbouring squares are never blocked.
            int mx = x + *dx / 2, my = y + *dy / 2;
            int between = on_grid(mx, my) ? terrain_at(mx, my) : TERRAIN_PLAIN;
            bool far = *dx == 2 || *dx == -2 || *dy == 2 || *dy == -2;
            if (far && blocks_player_fire(between)) return 1;
            if (*dx == 0 && *dy == 0) return 1;
            return 0;
        }
        if (k == KEY_ESC) return 1;
        // Each axis is limited separately: at dx 2, key 9 can still change dy. Key 5 has no
        // direction and is ignored.
        if (k >= '1' && k <= '9' && k != '5') {
            int d = k - '0';
            *dx = static_cast<int16_t>(clamp_step(*dx, dir_dx[d], range));
            *dy = static_cast<int16_t>(clamp_step(*dy, dir_dy[d], range));
        }
        // Stepping off the map returns that axis to the unit's own column or row. For a unit at x
        // 1 with dx -1, key 4 gives -2, which is column -1, so dx becomes 0.
        if (x + *dx < 0 || x + *dx >= MAP_W) *dx = 0;
        if (y + *dy < 0 || y + *dy >= MAP_H) *dy = 0;
    }
}

// Asks again until a legal square is confirmed; only a return of 1 from pick_square leaves without
// moving.
int16_t cmd_move() {
    int x = my_x(), y = my_y();
    con_print(tr(T_BATTLE_WHERE_TO));
    help_topic_set(HELP_BATTLE_MOVE);
    for (;;) {
        int16_t dx, dy;
        if (pick_square(x, y, &dx, &dy, 0)) return 1;
        int nx = x + dx, ny = y + dy;
        if (!on_grid(nx, ny)) continue;
        int code = terrain_at(nx, ny);
        // Gates and the keep can be entered, and the commander must stand on the keep to hold the
        // castle.
        if (code == TERRAIN_MOUNTAIN || code == TERRAIN_WATER || code == TERRAIN_WALL) continue;
        if (other_unit_on(nx, ny)) continue;
        move_unit(dx, dy);
        return 0;
    }
}

// The gun flag serves twice: as the range given to pick_square, so guns reach two squares, and as
// the kind of attack given to resolve_attack.
int16_t cmd_attack() {
    help_topic_set(HELP_BATTLE_ATTACK);
    int x = my_x(), y = my_y();
    int gun = 0;
    if (battle.war_sides[battle.cur_side].ammo[battle.cur_unit] != 0 &&
        member_busho(battle.cur_side, battle.cur_unit).unit_type == UNIT_GUN) {
        con_print(tr(T_BATTLE_FIRE_GUNS));
        int16_t k;
        while ((k = input_choice(1, 2)) == -1) {
            // Its player has gone: the computer takes the unit's action.
            if (awaited_key_is_computers()) return 1;
        }
        gun = k == 1;
    }
    clear_text_area();
    con_print(tr(T_BATTLE_TARGET));
    int enemy = 1 - battle.cur_side;
    for (;;) {
        int16_t dx, dy;
        if (pick_square(x, y, &dx, &dy, gun)) return 1;
        int tx = x + dx, ty = y + dy;
        if (!on_grid(tx, ty)) continue;
        int target = -1;
        // Only the other side is searched, so a unit of one's own is never a target. An empty
        // square or a fallen enemy leaves target at -1 and the player chooses again.
        for (int j = 0; j <= last_of(enemy); ++j) {
            const WarSide& s = battle.war_sides[enemy];
            if (s.unit_x[j] == tx && s.unit_y[j] == ty && member_soldiers(enemy, j) > 0) target = j;
        }
        if (target < 0) continue;
        clear_battle_text();
        resolve_attack(target, gun);
        return 0;
    }
}

int16_t cmd_rumour() {
    spread_rumour();
    return 0;
}

int16_t cmd_retreat() {
    // Only member 0, the commander, can order the retreat.
    if (battle.cur_unit != 0) return 1;
    clear_text_area();
    con_print(tr(T_BATTLE_RETREAT_TO));
    help_topic_set(HELP_BATTLE_RETREAT);
    int shown = 0;
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        if (retreat_target(c)) {
            // Countries are shown counting from 1 and stored from 0, eight to a row.
            con_printf("%d ", c + 1);
            if (++shown % 8 == 0) con_print("\n");
        }
    if (shown == 0) {
        con_print(tr(T_BATTLE_NOWHERE));
        wait_message();
        return 1;
    }
    con_print("\n");
    for (;;) {
        int16_t n = input_number(1, 30);
        if (n == -1) return 1;
        // A number not in the printed list is refused and asked for again.
        if (!retreat_target(n - 1)) continue;
        // Setting winner to the other side is what ends the battle: act and run_battle stop as
        // soon as it is not -1.
        battle.winner = static_cast<int16_t>(1 - battle.cur_side);
        battle.retreating = 1;
        battle.end_state = END_RETREAT;
        battle.retreat_to = static_cast<int16_t>(n - 1);
        return 0;
    }
}

int16_t cmd_hold_castle() {
    if (battle.battle_map != 0 || battle.cur_unit != 0) return 1;
    if (terrain_at(my_x(), my_y()) != TERRAIN_KEEP) return 1;
    // The map must be switched before deploy_units, which reads terrain and the attackers' entry
    // band from the map in use. Both armies are placed anew.
    battle.battle_map = 1;
    deploy_units();
    draw_battlefield();
    return 0;
}

void show_battle_info() {
    help_topic_set(HELP_BATTLE_INFO);
    help_keys_set(HELP_KEYS_ANY);
    clear_text_area();
    for (int side = 0; side < 2; ++side) {
        const WarSide& s = battle.war_sides[side];
        set_cursor(0, 4);
        con_printf(tr(T_BATTLE_INFO_ARMY), battle.side_names[side]);
        set_cursor(0, 6);
        con_printf(tr(T_BATTLE_INFO_TROOPS), side_soldiers(side));
        set_cursor(0, 7);
        con_printf(tr(T_BATTLE_INFO_GENERALS), s.last_member + 1);
        set_cursor(0, 8);
        con_printf(tr(T_BATTLE_INFO_RICE), s.provisions);
        write_at(0, 10, tr(T_BATTLE_INFO_KEY));
        read_char();
        clear_text_area();
        // Fallen members are listed too, with 0 soldiers.
        for (int j = 0; j <= last_of(side); ++j) {
            const Busho& b = member_busho(side, j);
            int type = b.unit_type >= UNIT_CAVALRY && b.unit_type <= UNIT_GUN ? b.unit_type : UNIT_FOOT;
            set_cursor(0, 4);
            con_printf(tr(T_BATTLE_INFO_UNIT), battle.side_names[side], tr(unit_type_names[type]));
            set_cursor(0, 5);
            con_printf("%s", name_text(b.name).s);
            set_cursor(0, 6);
            con_printf(tr(T_BATTLE_INFO_COMBAT), b.combat);
            set_cursor(0, 7);
            con_printf(tr(T_BATTLE_INFO_SOLDIERS), b.soldiers);
            set_cursor(0, 8);
            con_printf(tr(T_BATTLE_INFO_TRAINING), b.training);
            set_cursor(0, 9);
            con_printf(tr(T_BATTLE_INFO_AMMO), s.ammo[j]);
            write_at(0, 10, tr(T_BATTLE_INFO_NEXT));
            read_char();
            clear_text_area();
        }
    }
}

// Runs one menu choice for the unit act has announced. A result of 1 makes act show the banner and
// ask again; 0 uses up one action, of which cavalry has two.
int16_t player_battle_turn() {
    int x = my_x(), y = my_y();
    flush_keys();
    set_cursor(0, 4);
    con_print(tr(T_BATTLE_MENU));
    int hold = 0;
    // Choice 7 is accepted only when these conditions hold, since hold raises the upper limit from
    // 6 to 7.
    if (battle.battle_map == 0 && battle.cur_side == 1 && battle.cur_unit == 0 &&
        terrain_at(x, y) == TERRAIN_KEEP) {
        con_print(tr(T_BATTLE_MENU_HOLD));
        hold = 1;
    }
    con_print("\n");
    help_topic_set(HELP_BATTLE_MENU);
    static const uint16_t battle_keys[2] = {KEY_HAND_OVER, KEY_END_PHASE};
    int16_t k;
    while ((k = input_choice_or_keys(1, 6 + hold, battle_keys, 2)) == -1) {
        // Its player has gone: nothing happened, and the computer takes the unit's action.
        if (awaited_key_is_computers()) return 1;
    }
    // Takes off the mark show_banner put on the unit, before a command can move it or redraw the
    // field.
    highlight_square(x, y);
    // -2 and -3 stand for the first and second entries of battle_keys.
    switch (k) {
        case -2: hand_over_side(battle.cur_side); return 1;  // the computer's turn takes this unit
        case -3: end_phase_for_side(battle.cur_side); return 0;  // this unit waits, and the rest
        case 1: return cmd_move();
        case 2: return cmd_attack();
        case 3: return cmd_rumour();
        case 4: return cmd_retreat();
        case 7: return cmd_hold_castle();
        case 5: return 0;
        default: show_battle_info(); return 1;
    }
}
