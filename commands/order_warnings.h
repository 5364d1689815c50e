// Warnings before the traps of the rules, written to the history and the log at the question
// where each one bites. They change nothing the player types, nothing on the screen and
// nothing in the game.
#pragma once
#include <cstdint>

struct WarSide;

// A prompt whose range holds no number: why, for the log now and for the order's result.
void warn_if_no_gold_to_spend();
void warn_if_no_conscripts(int b, int max);
void warn_if_nothing_to_sell(int max);
void warn_if_nothing_to_buy(int max);

// The march on `target`: at the choice of its commander, at the rice it takes, at the
// confirmation.
void warn_at_commander_question(int target);
void warn_at_rice_question(const WarSide& army);
void warn_at_march_confirmation(const WarSide& army, int target);

// The defence of `target` led by `lord`, with `rice` for provisions, when its player chooses
// the defenders.
void warn_at_defence_question(int target, int lord, int rice);

// At the turn menu of country c in August: the September harvest that leaves it without rice.
void warn_before_harvest(int c);

// The night on which `provisions` run out for an army of `soldiers` (it eats a thirtieth of
// them, truncated, every night), or 0 when they last the whole battle.
int provisions_run_out_night(int provisions, int soldiers);
