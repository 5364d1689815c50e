// Setting up a war, the wars decided before any fighting, the computer's quick resolution
// and the announcement of the outcome.
#include "battle/war.h"

#include "battle/battle_display.h"
#include "battle/campaign_record.h"
#include "battle/battle_state.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "frame/sjis.h"
#include "frame/text_history.h"
#include "text/text.h"

namespace {

// Opening morale is 1.2 for a side whose commander is a daimyo and 1.0 for any other, an empty
// side included.
constexpr double MORALE_DAIMYO = 1.2;
constexpr double MORALE_OTHER = 1.0;
// Taken from the action of each general on both sides, so a commander needs at least 31 to be able
// to lead.
constexpr int16_t WAR_ACTION_COST = 30;

// The clan name: the ruler's name up to its first ASCII blank. A blank never occurs inside
// a double-byte character, and a character that would not fit whole is left out.
void set_side_name(int side) {
    NameText ruler = busho_name(game.countries[battle.war_sides[side].country].ruler);
    char* out = battle.side_names[side];
    int n = 0;
    for (int i = 0; ruler.s[i] && ruler.s[i] != ' ';) {
        int width = sjis_is_lead(static_cast<uint8_t>(ruler.s[i])) && ruler.s[i + 1] ? 2 : 1;
        if (n + width > static_cast<int>(sizeof battle.side_names[side]) - 1) break;
        for (int b = 0; b < width; ++b) out[n++] = ruler.s[i++];
    }
    out[n] = 0;
}

void prepare_sides() {
    for (int side = 0; side < 2; ++side) {
        WarSide& s = battle.war_sides[side];
        for (int j = 0; j < WAR_MEMBERS; ++j) s.ammo[j] = 0;
        for (int j = 0; j <= last_of(side); ++j) {
            const Busho& b = member_busho(side, j);
            if (b.unit_type == UNIT_GUN) s.ammo[j] = static_cast<int16_t>(b.training / 100 + 1);
        }
    }
    for (int side = 0; side < 2; ++side) {
        WarSide& s = battle.war_sides[side];
        set_side_name(side);
        s.morale = s.last_member >= 0 && member_busho(side, 0).rank == RANK_DAIMYO ? MORALE_DAIMYO
                                                                                  : MORALE_OTHER;
    }
    battle.battle_day = 1;
    battle.battle_map = 0;
    battle.winner = -1;
    battle.retreating = 0;
    battle.cur_side = 1;  // the defender moves first
    battle.cur_unit = 0;
    battle.time_of_day = 0;
    battle.end_state = END_NONE;
}

// The wars that end before a blow is struck.
void decide_before_fighting() {
    if (battle.war_sides[1].last_member < 0) {
        battle.winner = 0;
        battle.end_state = END_CANNOT_COMMAND;
        return;
    }
    if (battle.war_sides[1].provisions <= 0) {
        battle.winner = 0;
        battle.end_state = END_NO_PROVISIONS;
        return;
    }
    // An attacking army without a single general has nobody to command it; letting it fight
    // would have the battle act for a commander who does not exist.
    if (battle.war_sides[0].last_member < 0) {
        battle.winner = 1;
        battle.end_state = END_CANNOT_COMMAND;
        return;
    }
    for (int side = 1; side >= 0; --side)
        for (int j = 0; j <= last_of(side); ++j) {
            Busho& b = member_busho(side, j);
            b.action = static_cast<int16_t>(b.action - WAR_ACTION_COST);
            if (j == 0 && b.action <= 0) {
                battle.winner = static_cast<int16_t>(1 - side);
                battle.end_state = END_CANNOT_COMMAND;
            }
        }
}

// A commander without soldiers is out of the fight before it starts: he is not drawn, does
// not act and cannot be struck, yet his side would lose at the first blow struck anywhere, or
// hold the field for a month with nobody in it. His side cannot be commanded; the attacker is
// looked at last, so when both commanders have nobody, the defender wins, as when both fall.
void decide_empty_commands() {
    if (member_soldiers(1, 0) <= 0) {
        battle.winner = 0;
        battle.end_state = END_CANNOT_COMMAND;
    }
    if (member_soldiers(0, 0) <= 0) {
        battle.winner = 1;
        battle.end_state = END_CANNOT_COMMAND;
    }
}

void scale_soldiers(int side, int j, double factor) {
    Busho& b = member_busho(side, j);
    // The cast cuts the fraction off, so 155 soldiers at 0.5 become 77.
    b.soldiers = static_cast<int16_t>(b.soldiers * factor);
}

void announce() {
    clear_text_area();
    int w = battle.winner == 0 ? 0 : 1;
    const char* loser = battle.side_names[1 - w];
    switch (battle.end_state) {
        case END_COMMANDER_KILLED: con_printf(tr(T_END_COMMANDER_KILLED), loser); break;
        case END_CANNOT_COMMAND: con_printf(tr(T_END_CANNOT_COMMAND), loser); break;
        case END_NO_PROVISIONS: con_printf(tr(T_END_NO_RICE), loser); break;
        case END_TIME_UP: con_print(tr(T_END_TIME_UP)); break;
        case END_RETREAT: con_printf(tr(T_END_RETREAT), loser); break;
        default: break;
    }
    con_printf(tr(T_BATTLE_WON), battle.side_names[w]);
    if (game.sound_on)
        for (int i = 0; i < 3; ++i) {
            beep(3623, 1);
            beep(3046, 1);
            beep(2280, 1);
        }
    wait_message();
}

}  // namespace

void auto_resolve_war() {
    int16_t d = side_soldiers(1);
    if (battle.war_sides[1].provisions * 10 < d) {
        battle.winner = 0;
        battle.end_state = END_NO_PROVISIONS;
        for (int side = 0; side < 2; ++side)
            for (int j = 0; j <= last_of(side); ++j) scale_soldiers(side, j, 0.8 + game_rand() % 3 / 10.0);
        battle.war_sides[0].provisions = static_cast<int16_t>(battle.war_sides[0].provisions * 0.9);
        return;
    }
    if (game_rand() % 10 != 0) {
        battle.winner = 0;
        battle.end_state = END_COMMANDER_KILLED;
        for (int j = 0; j <= last_of(0); ++j) scale_soldiers(0, j, 0.5 + game_rand() % 6 / 10.0);
        for (int j = 0; j <= last_of(1); ++j) scale_soldiers(1, j, 0.3 + game_rand() % 8 / 10.0);
        if (battle.war_sides[1].last_member >= 0) member_busho(1, 0).soldiers = 0;
    } else {
        battle.winner = 1;
        battle.end_state = END_COMMANDER_KILLED;
        for (int side = 0; side < 2; ++side)
            for (int j = 0; j <= last_of(side); ++j) scale_soldiers(side, j, 0.3 + game_rand() % 8 / 10.0);
        if (battle.war_sides[0].last_member >= 0) member_busho(0, 0).soldiers = 0;
    }
}

void fight_war() {
    campaign_war_starts();
    prepare_sides();
    bool interactive = game.countries[battle.war_sides[0].country].is_player != 0 ||
                       game.countries[battle.war_sides[1].country].is_player != 0;
    decide_before_fighting();
    // The computer's quick resolution has no battlefield: its draws settle such a war.
    if (battle.end_state == END_NONE && interactive) decide_empty_commands();
    if (battle.end_state == END_NONE) {
        if (interactive) {
            clear_side_panel();
            load_battle_maps();
            deploy_units();
            draw_battlefield();
            clear_text_area();
            history_fold_repeats(true);  // each unit's turn asks the same questions
            battle.winner = run_battle();
            history_fold_repeats(false);
            clear_side_panel();
        } else {
            auto_resolve_war();
        }
    }
    announce();
    apply_war_result();
    campaign_war_ends();
    if (game_ended()) return;
    clear_battle_text();
}
