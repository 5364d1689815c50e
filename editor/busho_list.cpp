/*
 * Keeps the editor's BUSHO list as an unbroken run of slots from 0 to its last index, ordered by
 * country. Sorting and deleting both go through the slot copy, which leaves each slot its own
 * action value. Adding and deleting also move the last index and redraw the list.
 */
#include "editor/busho_list.h"

#include <cstdio>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/list_view.h"
#include "editor/number_prompt.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "ui/console.h"
#include "text/text.h"

// Every field but action is the author's; action belongs to the slot and stays there.
void editor_move_busho(int from, int to) {
    int16_t action = game.bushos[to].action;
    game.bushos[to] = game.bushos[from];
    game.bushos[to].action = action;
}

void editor_swap_busho(int a, int b) {
    // The copy is needed because the move overwrites slot a; slot b still has its own action when
    // it is read below.
    Busho keep = game.bushos[a];
    editor_move_busho(b, a);
    int16_t action = game.bushos[b].action;
    game.bushos[b] = keep;
    game.bushos[b].action = action;
}

void editor_sort_busho() {
    // Each pass carries the highest country left up to slot k + 1.
    for (int k = list_last[LIST_BUSHO] - 1; k >= 0; --k)
        for (int j = 0; j <= k; ++j)
            if (game.bushos[j].country > game.bushos[j + 1].country) editor_swap_busho(j, j + 1);
}

void editor_add_busho() {
    if (list_last[LIST_BUSHO] >= EDITOR_BUSHO_LIMIT) return;
    int i = ++list_last[LIST_BUSHO];
    Busho& b = game.bushos[i];
    std::memset(b.name, 0, sizeof b.name);
    std::snprintf(b.name, sizeof b.name, tr(T_EDIT_NEW_NAME), i);
    b.politics = b.combat = b.charisma = b.soldiers = b.training = 50;
    b.rank = RANK_GENERAL;
    b.unit_type = UNIT_CAVALRY;
    // The highest country index, so the new last entry needs no sorting.
    b.country = COUNTRY_COUNT - 1;
    editor_draw_list();
    write_at(0, 0, tr(T_EDIT_ADDED));
    read_char();
}

void editor_delete_busho() {
    int last = list_last[LIST_BUSHO];
    int i = editor_ask_number(tr(T_EDIT_NUMBER), 0, last);
    if (i < 0 || game.bushos[i].rank == RANK_DAIMYO) return;
    // Runs upwards, so each entry is copied down before its slot is overwritten.
    for (int s = i + 1; s <= last; ++s) editor_move_busho(s, s - 1);
    // The old last slot still holds a copy; marking it free ends the list there.
    game.bushos[last].country = COUNTRY_NONE;
    --list_last[LIST_BUSHO];
    editor_draw_list();
}
