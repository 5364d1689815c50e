#include "editor/search.h"

#include "editor/editor_state.h"
#include "editor/list_view.h"
#include "editor/number_prompt.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "ui/console.h"
#include "text/text.h"

namespace {

// The next BUSHO of country c after slot from, wrapping round to from itself; -1 if none.
int next_of_country(int from, int c) {
    int count = list_last[LIST_BUSHO] + 1;
    if (count <= 0) return -1;
    for (int step = 1; step <= count; ++step) {
        int j = (from + step) % count;
        if (game.bushos[j].country == c) return j;
    }
    return -1;
}

}  // namespace

int editor_search_country() {
    set_cursor(0, 0);
    int c = editor_ask_number(tr(T_EDIT_SEARCH_COUNTRY), 1, COUNTRY_COUNT);
    if (c < 0) return 0;
    // The first search starts after the BUSHO on the first row; each further one after the
    // BUSHO just found, even when the window had to stop short of putting it on top.
    int from = list_top[LIST_BUSHO];
    for (;;) {
        write_at(0, 0, "               ");
        int hit = next_of_country(from, c - 1);
        if (hit < 0) {
            write_at(0, 0, tr(T_EDIT_NOBODY_FOUND));
            read_char();
            return 0;
        }
        from = hit;
        list_top[LIST_BUSHO] = static_cast<int16_t>(hit);
        editor_draw_list();
        write_at(0, 0, tr(T_EDIT_SEARCH_NEXT));
        int key = read_char();
        if (key == 'N' || key == 'n') continue;
        editor_clamp_top();
        return key == KEY_ESC;
    }
}
