// The computer's turn for one country: one war, or one act of development.
#pragma once
#include <cstdint>

void ai_country_turn();

// The generals of current_country with at least min_action action points, into picker.list
// in random order (50 swaps); the index of the last entry, or -1 when there is none.
int16_t list_ready_busho(int min_action);
// What list_ready_busho does to the random sequence, without the list: for a caller that
// knows no order of the list could change what it decides.
void skip_ready_list(int min_action);
// The general of current_country with more than min_action action points and the highest
// politics (ties to the highest index); -1 when none.
int16_t most_political_busho(int min_action);
// A random entry of list_ready_busho(min_action), or -1 when there is none.
int16_t random_ready_busho(int min_action);

// The soldiers an army must exceed to attack the target, whose generals hold enemy_soldiers.
int16_t ai_force_needed(int target, int enemy_soldiers);
// Looks for a war against a neighbour and fights it; 1 when a war was fought.
int ai_try_war();
// One act of development (sell, invest, conscript, train), or nothing.
void ai_develop();
