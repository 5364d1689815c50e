// The BUSHO picker: a paged list of one country's generals, single or multiple selection.
#include "commands/turn_menu.h"
#include "commands/order_results.h"
#include "tables/game_state.h"
#include "host/help_page.h"
#include "ui/console.h"
#include "text/text.h"


namespace {

// Removes the live marks of column 1 when the picker is left.
void blank_mark_column() {
    for (int row = 5; row <= world.modes.screen_rows; ++row) write_at(1, row, " ");
}

}  // namespace

// Draws one page; last is the index of the last entry, not a count. Rows past it are overwritten
// with 37 blanks, the width of an entry: 1 for the mark, 16 for the name and four figures of 5.
void draw_busho_page(int page_size, int page, int last) {
    write_at(2, 4, tr(T_PICKER_HEADING));
    for (int r = 0; r < page_size; ++r) {
        int q = page * page_size + r;
        set_cursor(2, r + 5);
        if (q > last) {
            con_printf("%37s", "");
            continue;
        }
        const Busho& b = game.bushos[picker.list[q]];
        con_print(picker.marks[q] == 1 ? "*" : " ");
        con_printf("%-16s %4d %4d %4d %4d", busho_name(picker.list[q]).s, b.action, b.politics,
                   b.combat, b.soldiers);
    }
}

// Returns 1 in mode 0 as soon as a general is marked, otherwise the number marked when Enter is
// pressed; the choice itself stays in picker.list and picker.marks, where picked_busho finds it.
// Nobody to choose and Esc give their own codes, and a caller has to check for them before it
// reads the marks, since Esc does not clear those.
int16_t select_busho(const char* prompt, int country, int min_action, int mode) {
    // Marks are -1 or 1, so that negating one toggles it.
    for (int16_t& m : picker.marks) m = -1;
    // A screen of fewer than six rows would leave no room for a page.
    int page_size = world.modes.screen_rows - 4 < 1 ? 1 : world.modes.screen_rows - 4;
    clear_text_area();
    set_cursor(0, 3);
    con_print(prompt);
    if (min_action > 0) con_printf(tr(T_PICKER_NEEDS), min_action);

    int last = -1;
    for (int j = 0; j < BUSHO_MAX; ++j)
        if (game.bushos[j].country == country && game.bushos[j].action >= min_action)
            picker.list[++last] = static_cast<int16_t>(j);
    // With min_action 0 an empty list is still shown: Space and Enter then do nothing, and Esc is
    // the way out.
    if (last == -1 && min_action > 0) {
        con_print(tr(T_PICKER_NOBODY));
        order_refused_nobody(prompt, min_action);
        wait_message();
        return PICK_NOBODY;
    }

    draw_busho_page(page_size, 0, last);
    help_keys_set(mode == 1 ? HELP_KEYS_LIST_MANY : HELP_KEYS_LIST);
    int r = 0, p = 0, n = 0;
    for (;;) {
        write_at(0, r + 5, ">");
        uint16_t key = read_key();
        write_at(0, r + 5, " ");
        int scan = key >> 8, ch = key & 0xFF;
        if (scan == SCAN_DOWN) {
            if (r < page_size - 1 && p * page_size + r < last) ++r;
        } else if (scan == SCAN_UP) {
            if (r > 0) --r;
        } else if (scan == SCAN_LEFT) {
            // The row can stay as it is, because every page before the last is full.
            if (p > 0) {
                --p;
                draw_busho_page(page_size, p, last);
            }
        } else if (scan == SCAN_RIGHT) {
            if ((p + 1) * page_size <= last) {
                ++p;
                // The cursor goes to the bottom row and climbs to the last entry. With 21 rows a
                // page and last 24, page 1 starts at entry 21, so the row falls from 20 to 3.
                r = page_size - 1;
                while (p * page_size + r > last) --r;
                draw_busho_page(page_size, p, last);
            }
        } else if (ch == KEY_SPACE) {
            int q = p * page_size + r;
            if (q > last) continue;
            picker.marks[q] = static_cast<int16_t>(-picker.marks[q]);
            if (picker.marks[q] == 1) {
                write_at(1, r + 5, "*");
                ++n;
            } else {
                write_at(1, r + 5, " ");
                --n;
            }
            if (mode == 0) return 1;
        } else if (ch == KEY_ENTER || ch == 10) {
            if (n > 0) {
                blank_mark_column();
                return static_cast<int16_t>(n);
            }
        } else if (ch == KEY_ESC) {
            blank_mark_column();
            return PICK_CANCELLED;
        }
    }
}

// With several marks the last one in list order wins, so this suits a selection of one; -1 means
// none is marked.
int16_t picked_busho() {
    int16_t b = -1;
    for (int q = 0; q < 200; ++q)
        if (picker.marks[q] == 1) b = picker.list[q];
    return b;
}
