/*
 * Holds the list position that drawing, scrolling and searching share, and a byte copy of both
 * tables. Comparing the live tables with that copy is how unsaved edits are noticed.
 */
#include "editor/editor_state.h"
#include "tables/world.h"
#include "text/text.h"

#include <cstring>

int16_t list_mode = LIST_BUSHO;
int16_t list_last[2] = {-1, COUNTRY_COUNT - 1};
int16_t list_top[2] = {0, 0};
int16_t list_page = 21;

const TextId editor_unit_names[3] = {T_EDIT_UNIT_CAVALRY, T_EDIT_UNIT_FOOT, T_EDIT_UNIT_GUNS};
const TextId editor_rank_names[3] = {T_EDIT_RANK_DAIMYO, T_EDIT_RANK_LORD, T_EDIT_RANK_GENERAL};

namespace {
Country saved_countries[COUNTRY_COUNT];
Busho saved_bushos[BUSHO_SLOTS];
}  // namespace

void editor_reset_lists(int last_row) {
    world.modes.screen_rows = static_cast<int16_t>(last_row);
    list_mode = LIST_BUSHO;
    list_page = static_cast<int16_t>(last_row - EDITOR_FIRST_ROW);
    list_top[LIST_BUSHO] = 0;
    list_top[LIST_COUNTRY] = 0;
    // The BUSHO list's end is left alone here; editor_load finds it.
    list_last[LIST_COUNTRY] = COUNTRY_COUNT - 1;
}

void editor_mark_saved() {
    std::memcpy(saved_countries, game.countries, sizeof game.countries);
    std::memcpy(saved_bushos, game.bushos, sizeof game.bushos);
}

bool editor_has_unsaved_changes() {
    return std::memcmp(saved_countries, game.countries, sizeof game.countries) != 0 ||
           std::memcmp(saved_bushos, game.bushos, sizeof game.bushos) != 0;
}

void editor_clamp_top() {
    int16_t& top = list_top[list_mode];
    // With list_page 21 and last entry 30, top is at most 9; with last entry 5 this gives -16,
    // which the next test raises to 0, so the order matters.
    if (top + list_page > list_last[list_mode]) top = static_cast<int16_t>(list_last[list_mode] - list_page);
    if (top < 0) top = 0;
}
