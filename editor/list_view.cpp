#include "editor/list_view.h"

#include <cstdio>
#include <cstring>

#include "editor/editor_state.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "ui/console.h"
#include "text/text.h"

namespace {

constexpr int ROW_WIDTH = 56;  // list rows own columns 0..55; the menu stands at column 58

const char dashes[] = "------------------------------------------------------";

const TextId menu_lines[6] = {
    T_EDIT_MENU_EDIT, T_EDIT_MENU_SEARCH, T_EDIT_MENU_SAVE,
    T_EDIT_MENU_DELETE, T_EDIT_MENU_ADD, T_EDIT_MENU_MODE,
};

// A loaded record may hold a code no table names; the editor never stores one itself.
const char* label(const TextId (&names)[3], int16_t code) {
    return code >= 0 && code <= 2 ? tr(names[code]) : "??";
}

}  // namespace

void editor_draw_row(int row, int index) {
    char line[128];
    int n = 0;
    if (index >= 0 && index <= list_last[list_mode]) {
        if (list_mode == LIST_BUSHO) {
            const Busho& b = game.bushos[index];
            n = std::snprintf(line, sizeof line, "%3d %16s %3d %3d %3d %3d %3d  %2d %4s %4s", index,
                              busho_name(index).s, b.politics, b.combat, b.charisma, b.soldiers,
                              b.training, b.country + 1, label(editor_unit_names, b.unit_type),
                              label(editor_rank_names, b.rank));
        } else {
            const Country& c = game.countries[index];
            n = std::snprintf(line, sizeof line, "%3d  %3d  %12s %3d  %3d  %3d  %3d  %3d", index,
                              index + 1, country_name(index).s, c.gold, c.rice, c.town, c.kokudaka,
                              c.loyalty);
        }
        if (n < 0) n = 0;
        if (n >= static_cast<int>(sizeof line)) n = sizeof line - 1;
    }
    // Pad to the window's width so that nothing of an earlier entry shows through.
    while (n < ROW_WIDTH) line[n++] = ' ';
    line[n] = '\0';
    set_cursor(0, row);
    con_print(line);
    // Every row drawn, also the one a cursor key scrolls in, brings the counter up to date.
    set_cursor(72, 0);
    con_printf("%3d/%3d", list_top[list_mode], list_last[list_mode]);
}

void editor_draw_list() {
    write_at(0, 1, tr(list_mode == LIST_BUSHO ? T_EDIT_BUSHO_HEADING : T_EDIT_COUNTRY_HEADING));
    write_at(0, 2, dashes);
    editor_clamp_top();
    for (int r = EDITOR_FIRST_ROW; r <= world.modes.screen_rows; ++r)
        editor_draw_row(r, list_top[list_mode] + r - EDITOR_FIRST_ROW);
}

void editor_draw_menu() {
    for (int i = 0; i < 6; ++i) write_at(58, 2 + i, tr(menu_lines[i]));
}
