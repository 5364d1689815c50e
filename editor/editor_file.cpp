#include "editor/editor_file.h"

#include <cstdio>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/lord_check.h"
#include "editor/text_entry.h"
#include "files/safe_read.h"
#include "files/stale_temporaries.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "host/help_page.h"
#include "tables/scenario_file.h"
#include "ui/console.h"
#include "ui/path_text.h"
#include "text/text.h"

namespace {
// The file name stays on row 0 and left of the counter at column 72.
constexpr int FILE_NAME_CAP = 63;
const char blank_line[] = "                                                                      ";
}  // namespace

int editor_load(const char* path) {
    remove_stale_temporaries(path);  // left by a save that was killed
    int16_t result = READ_OK;
    if (!read_tables(path, game.countries, game.bushos, &result)) {
        char shown[512];
        path_for_screen(path, shown, sizeof shown);
        con_printf(tr(T_EDIT_CANNOT_READ), shown);
        if (*refused_kind_words(result)) con_printf(tr(T_EDIT_NOT_A_FILE), refused_kind_words(result));
        if (result == READ_TOO_LARGE) con_printf("%s\n", scenario_size_refusal(~size_t{0}));
        return 0;
    }
    // The list ends before the first free slot; a file without one is taken as a list of
    // every slot, so that nothing past the table is ever looked at.
    int last = BUSHO_SLOTS - 1;
    for (int i = 0; i < BUSHO_SLOTS; ++i)
        if (game.bushos[i].country == COUNTRY_NONE) {
            last = i - 1;
            break;
        }
    list_last[LIST_BUSHO] = static_cast<int16_t>(last);
    editor_mark_saved();
    return 1;
}

int editor_save() {
    help_topic_set(HELP_EDITOR_FILE);
    int country = 0;
    int problem = editor_check_lords(&country);
    if (problem != LORDS_OK) {
        set_cursor(0, 0);
        con_printf(problem == LORDS_NONE ? tr(T_EDIT_NO_LORD) : tr(T_EDIT_SEVERAL_LORDS),
                   country + 1);
        read_char();
        return 0;
    }
    char name[FILE_NAME_CAP + 1];
    bool written = false;
    for (;;) {
        write_at(0, 0, "                      \r");
        con_print(tr(T_EDIT_FILENAME));
        show_cursor();
        int len = editor_read_line(name, sizeof name);
        hide_cursor();
        // An empty line or ESC goes back to the list unsaved: without it an author on a
        // folder that takes no files could never leave the prompt.
        if (len <= 0) return 0;
        bool not_opened = false;
        // Typed in Shift-JIS; on disk the name is what the author saw, in the system's terms.
        char disk_name[FILE_NAME_CAP * 3 + 1];
        path_from_screen(name, disk_name, sizeof disk_name);
        int error = 0;
        written = write_tables(disk_name, game.countries, game.bushos, &not_opened, &error) != 0;
        if (written || !not_opened) break;
        // A name that cannot be written at all (no such folder, a read-only folder or file):
        // the system's reason on the row, then the name is asked again.
        char reason[sizeof blank_line];
        std::snprintf(reason, sizeof reason, tr(T_EDIT_OPEN_ERROR), std::strerror(error));
        write_at(0, 0, reason);
        read_char();
        write_at(0, 0, blank_line);
    }
    write_at(0, 0, blank_line);  // a long file name would show behind the shorter message
    if (written) {
        write_at(0, 0, tr(T_EDIT_SAVED));
        editor_mark_saved();
    } else {
        write_at(0, 0, tr(T_EDIT_WRITE_ERROR));
    }
    read_char();
    return 1;
}
