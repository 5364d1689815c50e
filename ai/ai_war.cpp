// The computer's war: the search of the neighbours for a target that the ready generals can
// beat, the launch with the ranks of a marching lord, and the target's defenders.
#include <cstring>

#include "ai/ai_turn.h"
#include "ai/turn_survey.h"
#include "battle/battle_state.h"
#include "battle/war.h"
#include "commands/military.h"
#include "commands/order_warnings.h"
#include "commands/turn_menu.h"
#include "frame/keyboard_seat.h"
#include "tables/game_state.h"
#include "tables/sit_ins.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "text/text.h"

namespace {

constexpr int16_t COST_MARCH = 30;
constexpr int ARMY_MAX = 5;

bool is_lord(const Busho& b) { return b.rank == RANK_DAIMYO || b.rank == RANK_LORD; }

// Assembles an army from the ready generals in random order; true when it suffices.
bool assemble_army(int target, int my_soldiers, int needed, int enemy_soldiers, int* army_soldiers) {
    WarSide& army = battle.war_sides[0];
    army.last_member = -1;
    // Unless the target starves, an army must exceed the force needed and leave more than
    // 30 % at home. When even the least army that exceeds it leaves too little, no order of
    // the ready generals can make one: the list's draws are taken, the shuffle is not made.
    // (Most searches end here; the list and the army are scratch, rebuilt before any use.)
    bool starving = game.countries[target].rice * 10 < enemy_soldiers;
    if (!starving && !(static_cast<double>(my_soldiers - (needed + 1)) > my_soldiers * 0.3)) {
        skip_ready_list(COST_MARCH);
        return false;
    }
    int sum = 0;
    int16_t last = list_ready_busho(COST_MARCH);
    for (int k = 0; k <= last; ++k) {
        int16_t b = picker.list[k];
        if (game.bushos[b].soldiers == 0) continue;
        sum += game.bushos[b].soldiers;
        army.members[++army.last_member] = b;
        if (army.last_member > ARMY_MAX - 1) return false;
        bool home_kept = static_cast<double>(my_soldiers - sum) > my_soldiers * 0.3;
        if (home_kept && (sum > needed || starving)) {
            *army_soldiers = sum;
            return true;
        }
    }
    return false;
}

// When the lord marches, the commander takes his rank, and every general who stays
// becomes a castle lord; a marching castle lord then serves as a general.
void exchange_ranks() {
    WarSide& army = battle.war_sides[0];
    Busho& commander = game.bushos[army.members[0]];
    for (int j = 1; j <= army.last_member; ++j) {
        Busho& m = game.bushos[army.members[j]];
        if (is_lord(m)) {
            int16_t r = m.rank;
            m.rank = commander.rank;
            commander.rank = r;
        }
    }
    if (!is_lord(commander)) return;
    for (int i = BUSHO_MAX - 1; i >= 0; --i) {
        Busho& b = game.bushos[i];
        if (b.rank != RANK_GENERAL || b.country != game.current_country) continue;
        bool marching = false;
        for (int j = 0; j <= army.last_member; ++j)
            if (army.members[j] == i) marching = true;
        if (!marching) b.rank = RANK_LORD;
    }
    if (commander.rank == RANK_LORD) commander.rank = RANK_GENERAL;
}

void computer_defenders(int target, int16_t lord) {
    WarSide& side = battle.war_sides[1];
    for (int i = 0; i < BUSHO_MAX && side.last_member < ARMY_MAX - 1; ++i) {
        const Busho& b = game.bushos[i];
        if (i != lord && b.country == target && b.soldiers != 0 && b.action >= COST_MARCH)
            side.members[++side.last_member] = static_cast<int16_t>(i);
    }
}

void launch_war(int target, int army_soldiers) {
    Country& here = game.countries[game.current_country];
    Country& there = game.countries[target];
    WarSide& army = battle.war_sides[0];
    here.rice = static_cast<int16_t>(here.rice - army_soldiers);
    army.provisions = static_cast<int16_t>(army_soldiers);
    army.country = game.current_country;
    battle.war_sides[1].country = static_cast<int16_t>(target);
    battle.war_sides[1].provisions = there.rice;
    there.rice = 0;

    set_cursor(0, 3);
    con_printf(tr(T_AI_INVADES), game.current_country + 1, busho_name(army.members[0]).s,
               target + 1);
    history_tells(2, tr(T_HISTORY_AI_INVADES), game.current_country + 1, country_name(game.current_country).s,
                  busho_name(army.members[0]).s, target + 1, country_name(target).s);
    if (game.sound_on) {
        for (int i = 0; i < 3; ++i) {
            beep(3046, 2);
            beep(3623, 2);
        }
    }
    wait_message();
    exchange_ranks();

    if (add_defending_lords(target) == 1) {
        int16_t lord = battle.war_sides[1].members[0];
        // Computer-only play has no player to ask, whatever a country's rule, nor has a player
        // the computer plays for.
        if ((there.is_player == 0 && there.control == CONTROL_DIRECT) || game.computer_only_play ||
            computer_plays_for(there.is_player))
            computer_defenders(target, lord);
        else {
            hand_over_to_defender(there.is_player);
            warn_at_defence_question(target, lord, battle.war_sides[1].provisions);
            player_defenders(target, lord);
        }
    }
    fight_war();
    // The computer's turn goes on: nobody's keyboard.
    keyboard_release();
    if (!game_ended()) draw_date_header();
}

}  // namespace

int16_t ai_force_needed(int target, int enemy_soldiers) {
    bool player_clan = game.countries[target].is_player != 0;
    bool seat = surveyed_castle_lord(target) == game.countries[target].ruler;
    int needed;
    if (game.ai_temper != 0) {
        if (player_clan) needed = seat ? static_cast<int>(enemy_soldiers * 1.5) : static_cast<int>(enemy_soldiers * 1.2);
        else needed = seat ? enemy_soldiers * 2 : static_cast<int>(enemy_soldiers * 1.5);
    } else {
        if (player_clan && !seat) needed = static_cast<int>(enemy_soldiers * 1.5);
        else needed = enemy_soldiers * 2;
    }
    return static_cast<int16_t>(needed);
}

int ai_try_war() {
    int my_soldiers = surveyed_soldiers(game.current_country);
    const Country& here = game.countries[game.current_country];
    if (!(here.rice > my_soldiers)) return 0;
    int pairs = static_cast<int>(strnlen(here.neighbors, sizeof here.neighbors)) / 2;
    for (int k = 0; k < pairs; ++k) {
        int target = neighbor_at(here, k);
        // A damaged list must not send the search outside the table.
        if (target < 0 || target >= COUNTRY_COUNT) continue;
        // Asked only for what it records: entry_side, the side of the target's battlefield
        // that armies from here enter by (the answer is known: the two are neighbours).
        is_adjacent(target, game.current_country);
        if (game.countries[target].ruler == here.ruler) continue;
        if (surveyed_generals(game.current_country) == 1) continue;
        int enemy_soldiers = surveyed_soldiers(target);
        int needed = ai_force_needed(target, enemy_soldiers);
        begin_war_sides(game.current_country, target);
        int army_soldiers = 0;
        if (assemble_army(target, my_soldiers, needed, enemy_soldiers, &army_soldiers)) {
            close_turn_survey();  // the war moves generals, soldiers and rice
            launch_war(target, army_soldiers);
            return 1;
        }
    }
    return 0;
}
