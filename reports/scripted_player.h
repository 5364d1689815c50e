// A player of the player's side played by a script, for the playability report: it answers
// what the screen asks, key by key, through the same prompts and commands a person uses (the
// title questions, the choice of a clan, the turn menu, the BUSHO picker, the defenders'
// choice), so that every rule it meets is the game's own.
#pragma once
#include <cstdint>

enum ScriptedStrategy : int8_t {
    STRATEGY_REST = 0,  // rests every turn and lets the lord defend alone
    STRATEGY_DEVELOP,   // domestic orders, rice sales and conscription whenever a general can
    STRATEGY_CONQUER,   // develops, and marches on a neighbour whenever its army is the stronger
    STRATEGY_COUNT
};
extern const char* const strategy_names[STRATEGY_COUNT];

// Replaces the open host's keys by the script's answers for a player who takes the clan of
// `country` (0-29) and plays `strategy` against the computer of `temper` (0 cautious, 1
// aggressive), which he chooses at the title screen and reckons with. The host's clock and
// exit stay as they were.
void scripted_player_open(int strategy, int country, int temper = 0);

// The turn menus the player was shown so far.
extern int32_t scripted_player_turns;
