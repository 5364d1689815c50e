// The military command: training, conscription, and the declaration of war on a neighbour of
// another clan, with the castle handover when the lord marches.
#include "commands/military.h"

#include <cstdio>

#include "battle/battle_state.h"
#include "battle/war.h"
#include "commands/effects.h"
#include "commands/order_results.h"
#include "commands/order_warnings.h"
#include "commands/turn_menu.h"
#include "frame/keyboard_seat.h"
#include "tables/game_state.h"
#include "tables/sit_ins.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "ui/prompts.h"
#include "text/text.h"
#include "host/help_page.h"

namespace {

constexpr int16_t COST_MARCH = 30;
constexpr int ARMY_MAX = 5;
constexpr int16_t SOLDIERS_MAX = 100;

bool is_lord(const Busho& b) { return b.rank == RANK_DAIMYO || b.rank == RANK_LORD; }

// last_member is the index of the last member, -1 for an empty side, so the first append lands in
// slot 0. The array's bound is not tested here: the callers limit the count first.
void append_member(WarSide& side, int b) {
    side.members[++side.last_member] = static_cast<int16_t>(b);
}

// Like the other orders here, returns 0 when the order was carried out and 1 when it was cancelled
// or refused. The picker is asked for COST_TRAIN points because train_busho charges them without a
// check.
int16_t training_order() {
    help_topic_set(HELP_TRAINING);
    if (select_busho(tr(T_WHO_TRAINS), game.current_country, COST_TRAIN, 0) < 0) return 1;
    int16_t b = picked_busho();
    clear_text_area();
    train_busho(b);
    con_printf(tr(T_TRAINED), game.bushos[b].training);
    wait_message();
    return 0;
}

int16_t conscription_order() {
    help_topic_set(HELP_CONSCRIPTION);
    if (select_busho(tr(T_WHO_ORDERS), game.current_country, COST_CONSCRIPT, 0) < 0) return 1;
    int16_t b = picked_busho();
    clear_text_area();
    // What the gold pays for, then cut to the room left under SOLDIERS_MAX: with 90 gold at a rate
    // of 2 the limit is 45, but a general with 70 soldiers may take only 30. conscript checks
    // neither bound itself.
    int max = static_cast<int16_t>(game.countries[game.current_country].gold / game.soldier_rate);
    if (game.bushos[b].soldiers + max > SOLDIERS_MAX) max = SOLDIERS_MAX - game.bushos[b].soldiers;
    con_printf(tr(T_CONSCRIPT_HOW_MANY), max);
    warn_if_no_conscripts(b, max);
    int16_t n = input_number(1, max);
    if (n == -1) return 1;
    conscript(n, b);
    return 0;
}

// Shows the message, records it as the reason for the order's result line, and returns the refused
// code, so that a caller can end with it in one statement.
int16_t refuse(const char* message) {
    con_print(message);
    order_refused(message);
    wait_message();
    return 1;
}

// The text is formatted a second time because order_refused takes finished words, not a format
// with arguments.
int16_t no_soldiers(int b) {
    con_printf(tr(T_NO_SOLDIERS), busho_name(b).s);
    char why[80];
    std::snprintf(why, sizeof why, tr(T_NO_SOLDIERS), busho_name(b).s);
    order_refused(why);
    wait_message();
    return 1;
}

// Every member's country set to `country`: -1 keeps the army out of the picker's list.
void set_members_country(const WarSide& side, int16_t country) {
    for (int j = 0; j <= side.last_member; ++j) game.bushos[side.members[j]].country = country;
}

// When a lord marches, someone who stays takes the castle. Returns 0 when the player
// cancels, with every rank as it was before.
int hand_over_castle(const WarSide& army) {
    // All ranks are saved, not just the marching lord's: with several lords in the army, an
    // earlier round of the loop may already have demoted one and promoted a successor when a later
    // question is cancelled.
    int16_t ranks[BUSHO_MAX];
    for (int i = 0; i < BUSHO_MAX; ++i) ranks[i] = game.bushos[i].rank;
    for (int j = 0; j <= army.last_member; ++j) {
        Busho& m = game.bushos[army.members[j]];
        if (!is_lord(m)) continue;
        // The army is everyone the country has, so nobody is left to take the castle and the ranks
        // stay as they are.
        if (count_busho(game.current_country) == army.last_member + 1) break;
        set_members_country(army, -1);
        int16_t r = select_busho(tr(T_WHO_NEW_LORD), game.current_country, 0, 0);
        // Restored before the result is looked at, so that a cancel does not leave the marchers
        // without a country.
        set_members_country(army, game.current_country);
        if (r == PICK_CANCELLED) {
            for (int i = 0; i < BUSHO_MAX; ++i) game.bushos[i].rank = ranks[i];
            return 0;
        }
        // A daimyo keeps his rank when he marches; a castle lord becomes an ordinary general,
        // since his successor takes the lordship.
        if (m.rank == RANK_LORD) m.rank = RANK_GENERAL;
        game.bushos[picked_busho()].rank = RANK_LORD;
    }
    return 1;
}

// Runs in stages: target, commander, companions, rice, confirmation, castle, defenders, battle.
// The stores of both countries are touched only after the last point where the attacker can
// cancel, so each early return leaves their rice as it was.
int16_t war_order() {
    help_topic_set(HELP_WAR_TARGET);
    clear_text_area();
    if (count_busho(game.current_country) == 0) return refuse(tr(T_NO_GENERALS_NL));
    draw_date_header();
    con_print(tr(T_WAR_TARGETS));
    const int16_t ruler = game.countries[game.current_country].ruler;
    int listed = 0;
    for (int i = 0; i < COUNTRY_COUNT; ++i) {
        if (game.countries[i].ruler == ruler || !is_adjacent(game.current_country, i)) continue;
        mark_country(country_pos[i].x, country_pos[i].y);
        con_printf("%d ", i + 1);
        if (++listed % 8 == 0) con_print("\n");
    }
    if (listed == 0) {
        con_print(tr(T_WAR_NO_TARGET));
        order_refused(tr(T_WAR_NO_TARGET));
        wait_message();
        show_country_status(game.current_country);
        return 1;
    }
    con_print("\n");
    int target;
    for (;;) {
        int16_t n = input_number(1, 30);
        if (n == -1) return 1;
        target = n - 1;
        // The same test as the list above: a number that was not listed is asked for again.
        if (game.countries[target].ruler != ruler && is_adjacent(game.current_country, target)) break;
    }
    // Both sides are emptied before the first pick, so members of an earlier war cannot linger.
    // The warnings at the rice question also read the target's country from here.
    begin_war_sides(game.current_country, target);
    WarSide& army = battle.war_sides[0];

    show_country_status(game.current_country);
    help_topic_set(HELP_WAR_ARMY);
    warn_at_commander_question(target);
    if (select_busho(tr(T_WHO_COMMANDS), game.current_country, COST_MARCH, 0) < 0) return 1;
    int16_t commander = picked_busho();
    if (game.bushos[commander].soldiers == 0) {
        clear_text_area();
        return no_soldiers(commander);
    }
    army.last_member = 0;
    army.members[0] = commander;

    // The picker's result does not matter: whatever is marked when it is left marches,
    // whether it was left with Enter or with ESC.
    game.bushos[commander].country = -1;
    // With country -1 the commander drops out of the list and cannot be marked a second time; the
    // next line brings him back.
    select_busho(tr(T_WHO_ELSE_MARCHES), game.current_country, COST_MARCH, 1);
    game.bushos[commander].country = game.current_country;
    clear_text_area();
    int marked = 0;
    // marks and list run in parallel. This pass only checks and counts; members are appended in a
    // second pass, after the limit has been tested, so too many marks cannot overrun the side.
    for (int q = 0; q < 200; ++q) {
        if (picker.marks[q] != 1) continue;
        ++marked;
        if (game.bushos[picker.list[q]].soldiers == 0) return no_soldiers(picker.list[q]);
    }
    clear_text_area();
    // The commander counts towards the five: four companions pass, a fifth is refused.
    if (1 + marked > ARMY_MAX) return refuse(tr(T_FIVE_AT_MOST));
    for (int q = 0; q < 200; ++q)
        if (picker.marks[q] == 1) append_member(army, picker.list[q]);

    help_topic_set(HELP_WAR_RICE);
    con_print(tr(T_RICE_TO_TAKE));
    warn_at_rice_question(army);
    // The rice is only noted in the army's provisions here; the country's store pays once the
    // defenders are settled.
    int16_t rice = input_number(1, game.countries[game.current_country].rice);
    if (rice == -1) return 1;
    army.provisions = rice;
    con_print(tr(T_MARCH_CONFIRM));
    warn_at_march_confirmation(army, target);
    if (input_choice(1, 2) != 1) return 1;

    if (!hand_over_castle(army)) return 1;

    // Another player's country: its player chooses its defenders, and both play the battle.
    // One the computer plays for (away, resigned) is defended as a computer's country is.
    int16_t defender = game.players > 1 ? game.countries[target].is_player : 0;
    if (computer_plays_for(defender)) defender = 0;
    // Companions join only a lone lord. With several lords they defend by themselves, and with
    // none the side stays empty.
    if (add_defending_lords(target) == 1) {
        if (defender != 0) {
            // The keyboard passes before the warning and the choice, since both belong in the
            // defender's view and history.
            hand_over_to_defender(defender);
            warn_at_defence_question(target, battle.war_sides[1].members[0], game.countries[target].rice);
            player_defenders(target, battle.war_sides[1].members[0]);
        } else {
            add_defending_generals(target);
        }
    }
    // All the target's rice goes to the defenders' side. This waits until they are chosen, because
    // the status panel and the warning at that question read the rice from the country.
    battle.war_sides[1].provisions = game.countries[target].rice;
    game.countries[target].rice = 0;
    game.countries[game.current_country].rice =
            static_cast<int16_t>(game.countries[game.current_country].rice - army.provisions);
    clear_text_area();
    if (defender != 0) {
        history_for_both_sides();
        keyboard_release();
    }
    // Read before the battle, so that the keyboard goes back to the one who declared war whatever
    // becomes of the country.
    int16_t attacker = game.countries[game.current_country].is_player;
    fight_war();
    // Either player may have typed last: whoever plays next is handed the keyboard.
    if (defender != 0) game.at_keyboard = 0;
    // The attacker's turn goes on, his own again.
    if (defender != 0) keyboard_pass(attacker, true);
    if (!game_ended()) draw_date_header();
    return 0;
}

}  // namespace

void player_defenders(int target, int16_t lord) {
    // The side panel still shows whatever country was last shown: the player chooses by the
    // attacked country's soldiers and rice.
    show_country_status(target);
    int16_t home = game.bushos[lord].country;
    // Out of the picker's list while the companions are chosen; the loop repeats until at most
    // four are marked, and none is accepted too, which leaves the lord alone.
    game.bushos[lord].country = -1;
    help_topic_set(HELP_DEFENCE);
    for (;;) {
        select_busho(tr(T_WHO_DEFENDS), target, COST_MARCH, 1);
        int marked = 0;
        for (int16_t m : picker.marks)
            if (m == 1) ++marked;
        if (marked <= ARMY_MAX - 1) break;
    }
    game.bushos[lord].country = home;
    WarSide& side = battle.war_sides[1];
    for (int q = 0; q < 200; ++q)
        if (picker.marks[q] == 1) side.members[++side.last_member] = picker.list[q];
    // The choice was the defender's own; what follows is addressed to everybody again.
    history_for_everybody();
}

void begin_war_sides(int attacker, int target) {
    battle.war_sides[0].country = static_cast<int16_t>(attacker);
    battle.war_sides[1].country = static_cast<int16_t>(target);
    for (WarSide& side : battle.war_sides) {
        side.last_member = -1;
        for (int16_t& m : side.members) m = -1;
    }
}

int16_t add_defending_lords(int target) {
    WarSide& side = battle.war_sides[1];
    // Restarts the side, so the lords must be added before any other defender.
    side.last_member = -1;
    int16_t found = 0;
    for (int i = 0; i < BUSHO_MAX; ++i) {
        if (game.bushos[i].country != target || !is_lord(game.bushos[i])) continue;
        // Counted even when the side is full, so the result can exceed the number appended.
        ++found;
        if (side.last_member < WAR_MEMBERS - 1) append_member(side, i);
    }
    return found;
}

void add_defending_generals(int target) {
    WarSide& side = battle.war_sides[1];
    // Continues after the members already there: with one lord in slot 0, at most four generals
    // join.
    for (int i = 0; i < BUSHO_MAX && side.last_member < ARMY_MAX - 1; ++i) {
        const Busho& b = game.bushos[i];
        if (b.country == target && b.rank == RANK_GENERAL && b.soldiers != 0 && b.action >= COST_MARCH)
            append_member(side, i);
    }
}

int16_t military_command() {
    con_print(tr(T_MILITARY_MENU));
    help_topic_set(HELP_MILITARY);
    switch (input_choice(1, 3)) {
        case 1: return training_order();
        case 2: return conscription_order();
        case 3: return war_order();
        default: return 1;
    }
}
