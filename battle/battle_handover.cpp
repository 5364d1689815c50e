// Handing a player's side of a battle to the computer, and ending a phase at once.
#include "battle/battle_handover.h"

#include <cstdio>

#include "battle/battle_state.h"
#include "frame/text_history.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "text/text.h"

namespace {

bool handed_over[2] = {};
// The phase (day * 3 + time of day) in which F6 was pressed for a side, -1 for none: a side
// acts once a phase, so the mark lapses by itself when the phase is over.
int ended_phase[2] = {-1, -1};

int phase_now() { return battle.battle_day * 3 + battle.time_of_day; }

void note_side(TextId format, int side) { history_add_textf(tr(format), battle.side_names[side]); }

}  // namespace

void battle_handover_start() {
    for (int side = 0; side < 2; ++side) {
        handed_over[side] = false;
        ended_phase[side] = -1;
    }
    if (world.modes.battle_ai_both_sides) return;
    for (int side = 0; side < 2; ++side)
        if (game.countries[battle.war_sides[side].country].is_player != 0) {
            history_add_text(tr(T_BATTLE_HANDOVER_KEYS));
            return;
        }
}

bool side_handed_over(int side) { return handed_over[side]; }

void hand_over_side(int side) {
    handed_over[side] = true;
    note_side(T_BATTLE_HANDED_OVER, side);
}

void take_back_if_asked(int side) {
    if (!handed_over[side] || peek_key() != KEY_HAND_OVER) return;
    read_key();
    handed_over[side] = false;
    note_side(T_BATTLE_TAKEN_BACK, side);
}

void end_phase_for_side(int side) {
    ended_phase[side] = phase_now();
    note_side(T_BATTLE_PHASE_ENDED, side);
}

bool phase_ended_for_side(int side) { return ended_phase[side] == phase_now(); }
