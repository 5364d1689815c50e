// One war from its launch to its consequences.
#pragma once
#include <cstddef>
#include <cstdint>

// The single entry into a war: the launcher has filled both sides' country, provisions,
// last_member and members (commander first) and recorded entry_side.
void fight_war();
// A war between two computer countries, decided at once by a few draws.
void auto_resolve_war();
void load_battle_maps();
void deploy_units();
int16_t run_battle();
void apply_war_result();
// 1 when "rediz.map" is whole and sound; otherwise 0 with the message to show in msg.
int16_t check_battlefield_file(char* msg, int cap);
// The same check, keeping the bytes of a sound file for every battle after: read once before
// a game starts, the battlefields cannot change or go away during it.
int16_t keep_battlefield_file(char* msg, int cap);
// The same check of the battlefield file's bytes.
int16_t check_battlefield_bytes(const unsigned char* bytes, size_t size, char* msg, int cap);
// Both maps of the defender's country (war_sides[1].country, 0-29) from the bytes of a
// battlefield file that passed the check.
void set_battle_maps(const unsigned char* bytes);

// The two ends of the game: each shows its screen, waits for its key and records the end in
// the game's state (game_ended()), for the month loop to return.
void unification_ending(int b);
void game_over(int b);
