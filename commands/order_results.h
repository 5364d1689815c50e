// The result of each order of the player's turn, for the history and the log: every figure the
// order changed with its old and new value, read from the game before and after the order, so
// that it can never disagree with what the screen shows; or, when nothing changed, why the
// order was refused. Nothing here draws on the screen or changes the game.
#pragma once
#include <cstdint>

#include "tables/game_state.h"

struct OrderSnapshot {
    Country countries[COUNTRY_COUNT];
    Busho bushos[BUSHO_MAX];
};

void take_order_snapshot(OrderSnapshot& s);

// The changes from `before` to the game as it stands, as lines of text (Shift-JIS, each
// ended by '\n', none wider than the history's): the countries first, `country` leading, each
// named with its number, then the generals of each under it. Returns how many figures changed;
// with none, out is empty.
int describe_order_changes(const OrderSnapshot& before, int country, char* out, int cap);

// A command that refuses says why, in the words of its message (Shift-JIS; its line breaks
// become blanks); the reason stands in the result line if the order then changes nothing.
void order_refused(const char* why);
// The picker found nobody with min_action points for the question `prompt`.
void order_refused_nobody(const char* prompt, int min_action);

// The result line of the order that began with `before` in `country`: its changes, or its
// refusal, or that nothing changed. `menu_choice` is the turn menu's key: information and the
// system menu, which are no orders, write a line only for a change or a refusal.
void note_order_result(const OrderSnapshot& before, int country, int menu_choice);
