// One war from its launch to its consequences.
#pragma once
#include <cstdint>

void fight_war();
void auto_resolve_war();
void load_battle_maps();
void deploy_units();
int16_t run_battle();
void apply_war_result();
// 1 when "rediz.map" is whole and sound; otherwise 0 with the message to show in msg.
int16_t check_battlefield_file(char* msg, int cap);
