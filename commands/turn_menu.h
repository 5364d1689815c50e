// The player's turn for one country: the menu, the status panel and the BUSHO picker.
#pragma once
#include <cstdint>

#include "tables/world.h"

// Picker results besides the number of marked entries.
constexpr int16_t PICK_CANCELLED = -1;
constexpr int16_t PICK_NOBODY = -2;

void player_country_turn();
// Before player p takes the keyboard in a hot-seat game: when someone else had it last, a
// screen names p and his clan and waits for a key. Nothing with one player.
void hand_over_to(int p);
// The same before player p picks the defenders of his country: the screen also says who
// attacks it, from where, with how many soldiers, and hides the attacker's turn header. With
// or without a hand-over (one player too), the history says it, and what follows is p's.
void hand_over_to_defender(int p);
// The message history's share of a hot-seat game (nothing with one player): the lines shown
// from now on are player p's alone and p reads his own; or they are everybody's (the
// computer's turns, the month's events); or, in a battle both players fight, everybody's and
// read by both, neither's own lines shown.
void history_for_player(int p);
void history_for_everybody();
void history_for_both_sides();
void show_country_status(int c);
int16_t select_busho(const char* prompt, int country, int min_action, int mode);
void draw_busho_page(int page_size, int page, int last);
// The Busho of a single selection: the last marked position of the picker, or -1.
int16_t picked_busho();
int16_t show_information();
int16_t system_menu();

// The command families of the menu; each returns non-zero to show the menu again.
int16_t domestic_command();
int16_t merchant_command();
int16_t transport_command();
int16_t military_command();
int16_t personnel_command();
