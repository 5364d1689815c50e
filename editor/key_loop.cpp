#include "editor/key_loop.h"

#include <cstdio>

#include "editor/busho_list.h"
#include "editor/edit_entry.h"
#include "editor/editor_file.h"
#include "editor/editor_state.h"
#include "editor/list_view.h"
#include "editor/search.h"
#include "editor/start_year.h"
#include "tables/scenario_file.h"
#include "tables/world.h"
#include "host/help_page.h"
#include "ui/console.h"
#include "frame/sjis.h"
#include "text/text.h"

namespace {

const char row0_blank[] = "                                            ";  // 44 columns

void scroll_key(int scan) {
    int16_t& top = list_top[list_mode];
    int last = list_last[list_mode];
    switch (scan) {
        case SCAN_HOME:
            top = 0;
            editor_draw_list();
            break;
        case SCAN_UP:
            if (top > 0) {
                --top;
                scroll_rows_down(world.modes.screen_rows);
                editor_draw_row(EDITOR_FIRST_ROW, top);
            }
            break;
        case SCAN_PGUP:
        case SCAN_LEFT:
            if (top - list_page > 0) {
                top = static_cast<int16_t>(top - list_page);
                editor_draw_list();
            }
            break;
        case SCAN_END:
            top = static_cast<int16_t>(last - list_page);
            editor_draw_list();
            break;
        case SCAN_DOWN:
            if (top + list_page < last) {
                ++top;
                scroll_rows_up(world.modes.screen_rows);
                editor_draw_row(world.modes.screen_rows, top + list_page);
            }
            break;
        case SCAN_PGDN:
        case SCAN_RIGHT:
            if (top + list_page < last) {
                top = static_cast<int16_t>(top + list_page);
                editor_draw_list();
            }
            break;
        default: break;  // 74, 76 and 78 do nothing
    }
}

void change_mode() {
    list_mode = static_cast<int16_t>(1 - list_mode);
    list_page = static_cast<int16_t>(world.modes.screen_rows - EDITOR_FIRST_ROW);
    list_top[list_mode] = 0;
    clear_rows(world.modes.screen_rows);
    editor_draw_list();
    editor_draw_menu();
}

// Runs the command of a letter key. Returns 1 when the command itself ended with ESC.
int command(int ch) {
    bool busho = list_mode == LIST_BUSHO;
    switch (ch) {
        case 'E': case 'e': editor_edit_entry(); break;
        case 'C': case 'c':
            if (busho) return editor_search_country();
            break;
        case 'S': case 's': editor_save(); break;
        case 'D': case 'd':
            if (busho) editor_delete_busho();
            break;
        case 'N': case 'n':
            if (busho && list_last[LIST_BUSHO] < EDITOR_BUSHO_LIMIT) editor_add_busho();
            break;
        case 'M': case 'm': change_mode(); break;
        case 'Y': case 'y': editor_set_start_year(); break;
        default: break;
    }
    return 0;
}

// Leaving with changes not yet in a file asks once; with nothing changed it does not. ESC
// also cancels every prompt and ends a search, so one ESC too many would otherwise throw
// away every edit since the last save without a word.
bool may_quit() {
    if (!editor_has_unsaved_changes()) return true;
    write_at(0, 0, tr(T_EDIT_QUIT_UNSAVED));
    for (;;) {
        int c = read_char();
        if (c == '1' || c == '2' || c == KEY_ESC) {
            write_at(0, 0, row0_blank);
            return c == '1';
        }
    }
}

}  // namespace

void editor_key_loop() {
    for (;;) {
        // read_key itself waits for the next key; polling peek_key first would only keep the
        // processor busy on the window and terminal hosts.
        help_topic_set(HELP_EDITOR_LIST);
        help_keys_set(HELP_KEYS_NONE);
        uint16_t key = read_key();
        int scan = key >> 8, ch = key & 0xFF;
        if (scan >= SCAN_HOME && scan <= SCAN_PGDN) scroll_key(scan);
        // A command letter comes from its key and so with a scan code. A double-byte character
        // comes as two bytes without one, and its trail byte may have a letter's code (the
        // trail of "ウ" is that of "E"), also when its lead byte answered an earlier question.
        bool leave = (scan != 0 && command(ch) != 0) || ch == KEY_ESC;
        write_at(0, 0, row0_blank);
        if (leave && may_quit()) return;
    }
}

int editor_main(const char* path) {
    load_builtin_countries();
    editor_reset_lists(query_last_row());
    if (!editor_load(path)) {
        // The path is already in the system's encoding; only the words are converted.
        char text[64];
        sjis_to_utf8(tr(T_EDIT_CANNOT_READ_SHORT), text, sizeof text);
        std::fprintf(stderr, "rediz_edit: %s: %s\n", text, path);
        wait_ticks(36);  // long enough to read on a window before it closes
        return 1;
    }
    hide_cursor();
    editor_draw_list();
    editor_draw_menu();
    editor_key_loop();
    return 0;
}
