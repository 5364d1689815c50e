// The country status panel on the right half of the screen.
#include "commands/turn_menu.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "text/text.h"

// Redraws the whole right half for country c. Both corner marks depend on values looked up here:
// the last one compares the castle lord with the ruler, so it tells whether the daimyo himself
// holds this castle.
void show_country_status(int c) {
    const Country& k = game.countries[c];
    clear_side_panel();
    set_cursor(42, 0);
    con_printf(tr(T_STATUS_COUNTRY), c + 1, country_name(c).s);
    set_cursor(42, 1);
    con_printf(tr(T_STATUS_DAIMYO), busho_name(k.ruler).s);
    int16_t lord = find_castle_lord(c);
    set_cursor(42, 2);
    if (lord == -1) con_print(tr(T_STATUS_NO_LORD));
    else con_printf(tr(T_STATUS_LORD), busho_name(lord).s);
    // The order of this table is the order of the rows, 3 to 9; the loop bound below must follow
    // its length.
    const struct {
        const char* label;
        int value;
    } figures[] = {
        {tr(T_STATUS_GOLD), k.gold},     {tr(T_STATUS_RICE), k.rice},
        {tr(T_STATUS_TOWN), k.town},     {tr(T_STATUS_YIELD), k.kokudaka},
        {tr(T_STATUS_LOYALTY), k.loyalty},  {tr(T_STATUS_SOLDIERS), total_soldiers(c)},
        {tr(T_STATUS_GENERALS), count_busho(c)},
    };
    for (int i = 0; i < 7; ++i) {
        set_cursor(42, 3 + i);
        con_print(figures[i].label);
        con_printf("%4d", figures[i].value);
    }
    write_at(60, 0, k.control == CONTROL_DIRECT ? tr(T_STATUS_DIRECT) : tr(T_STATUS_DELEGATED));
    write_at(70, 0, lord == k.ruler ? tr(T_STATUS_HOME) : tr(T_STATUS_NOT_HOME));
    write_at(60, 4, tr(T_STATUS_LANDS));
    for (int i = 0; i < COUNTRY_COUNT; ++i) {
        // The first four numbers share row 4 with the label, at columns 68 to 77; the rest go six
        // to a row from column 62. Index 10 gives column 62, row 6.
        int col = i < 4 ? 68 + 3 * i : 62 + 3 * ((i - 4) % 6);
        int row = i < 4 ? 4 : 5 + (i - 4) / 6;
        set_cursor(col, row);
        if (game.countries[i].ruler == k.ruler) con_printf("%2d", i + 1);
        else con_print("--");
    }
}
