// The days of a battle: three phases a day, the defender's units first in each, the daily
// provisions at nightfall, and the end after the thirtieth night.
#include "battle/battle_ai.h"
#include "battle/battle_commands.h"
#include "battle/battle_display.h"
#include "battle/battle_handover.h"
#include "battle/battle_state.h"
#include "battle/war.h"
#include "frame/keyboard_seat.h"
#include "tables/record_labels.h"
#include "tables/game_state.h"
#include "tables/sit_ins.h"
#include "ui/console.h"
#include "text/text.h"

namespace {

constexpr int16_t LAST_DAY = 30;

void show_banner() {
    const Busho& b = member_busho(battle.cur_side, battle.cur_unit);
    int type = b.unit_type >= UNIT_CAVALRY && b.unit_type <= UNIT_GUN ? b.unit_type : UNIT_FOOT;
    clear_battle_text();
    set_cursor(0, 2);
    con_printf(tr(T_BATTLE_ACTING_UNIT), battle.side_names[battle.cur_side], tr(unit_type_names[type]));
    set_cursor(0, 3);
    con_printf("%s %d", name_text(b.name).s, b.soldiers);
    highlight_square(battle.war_sides[battle.cur_side].unit_x[battle.cur_unit],
                     battle.war_sides[battle.cur_side].unit_y[battle.cur_unit]);
}

bool players_side() {
    return game.countries[battle.war_sides[battle.cur_side].country].is_player != 0 &&
           world.modes.battle_ai_both_sides == 0;
}

// The acting side's player is away or resigned: the computer fights for him, and nothing he
// might have typed is looked at.
bool side_sat_in() {
    return computer_plays_for(game.countries[battle.war_sides[battle.cur_side].country].is_player);
}

// A player's side handed over (F5) is played by the computer's battle turn, draws and all.
bool commanded_by_player() { return players_side() && !side_handed_over(battle.cur_side) && !side_sat_in(); }

// The keyboard goes to the player of the acting side: with the other side looking on when
// both are players', else his alone (the computer's side has nobody to look on).
void pass_keyboard_to_side() {
    int16_t player = game.countries[battle.war_sides[battle.cur_side].country].is_player;
    bool both = game.countries[battle.war_sides[0].country].is_player != 0 &&
                game.countries[battle.war_sides[1].country].is_player != 0;
    keyboard_pass(player, !both);
}

// The acting unit's turn: one action, two for cavalry, unless it falls first.
void act() {
    if (players_side() && !side_sat_in()) {
        pass_keyboard_to_side();
        take_back_if_asked(battle.cur_side);
    }
    int acts = member_busho(battle.cur_side, battle.cur_unit).unit_type == UNIT_CAVALRY ? 2 : 1;
    while (acts > 0 && member_soldiers(battle.cur_side, battle.cur_unit) > 0) {
        if (commanded_by_player() && phase_ended_for_side(battle.cur_side)) return;  // F6: it waits
        show_banner();
        int16_t r = commanded_by_player() ? player_battle_turn() : ai_battle_turn();
        if (battle.winner != -1) return;
        if (r == 0) --acts;
    }
}

}  // namespace

int16_t run_battle() {
    battle_handover_start();
    for (;;) {
        // A side without an army has no unit to act; the index never passes the table.
        if (battle.cur_unit <= battle.war_sides[battle.cur_side].last_member &&
            battle.cur_unit < WAR_MEMBERS && member_soldiers(battle.cur_side, battle.cur_unit) > 0) {
            draw_battle_header();
            act();
            if (battle.winner != -1) return battle.winner;
        }
        ++battle.cur_unit;
        if (battle.cur_unit <= battle.war_sides[battle.cur_side].last_member && battle.cur_unit < WAR_MEMBERS)
            continue;
        battle.cur_unit = 0;
        battle.cur_side = static_cast<int16_t>(1 - battle.cur_side);
        if (battle.cur_side == 0) continue;  // the defender has acted; now the attacker
        if (++battle.time_of_day < 3) continue;
        for (int side = 0; side < 2; ++side) {
            WarSide& s = battle.war_sides[side];
            s.provisions = static_cast<int16_t>(s.provisions - static_cast<int16_t>(side_soldiers(side) / 30.0));
            if (s.provisions <= 0) {
                s.provisions = 0;
                battle.end_state = END_NO_PROVISIONS;
                wait_message();
                return static_cast<int16_t>(1 - side);
            }
        }
        battle.time_of_day = 0;
        if (++battle.battle_day > LAST_DAY) {
            write_at(0, world.modes.screen_rows, tr(T_BATTLE_MONTH_PASSED));
            if (game.sound_on) {
                beep(4561, 2);
                beep(4561, 2);
            }
            battle.end_state = END_TIME_UP;
            wait_message();
            return 1;
        }
    }
}
