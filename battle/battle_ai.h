// The computer's decisions for one unit in battle.
#pragma once
#include <cstdint>

// For each keypad direction towards a target, the nine directions to try, in order.
extern const int16_t ai_dir_pref[10][9];

// Always 0: the computer's unit always spends its action.
int16_t ai_battle_turn();
// Total soldiers of the enemy units in the block of offsets -1-reach..reach+1 around the
// acting unit; k gets the last such unit found. k is untouched when the total is 0.
int16_t enemy_soldiers_near(int reach, int16_t* k);
int16_t ai_try_gun(int a);
void ai_advance(int a);
int16_t only_commander_left();
int16_t provisions_short();
int16_t enemy_starves_first();
