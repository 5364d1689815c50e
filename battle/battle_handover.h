// The player's side of a battle handed to the computer's battle play (F5, until the battle
// ends or F5 again) and a phase ended at once for the player's units that have not acted (F6).
// Both are keys the battle's own prompts never answer to, so a game that does not press them
// plays exactly as before.
#pragma once
#include <cstdint>

#include "frame/named_keys.h"

constexpr uint16_t KEY_HAND_OVER = key_code("f5");
constexpr uint16_t KEY_END_PHASE = key_code("f6");

// A new battle: nobody handed over, no phase ended. The keys' line goes to the history when a
// side of this battle is a player's.
void battle_handover_start();
// Whether the computer plays this side of the battle for its player now.
bool side_handed_over(int side);
void hand_over_side(int side);
// Before a unit of a handed-over side acts: F5 waiting gives the side back to its player.
void take_back_if_asked(int side);
// F6: the rest of this side's part of the phase is spent waiting.
void end_phase_for_side(int side);
bool phase_ended_for_side(int side);
