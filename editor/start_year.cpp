/*
 * Keeps the first year in a spare word of country 0, so changing it counts as an unsaved edit of
 * the country table.
 */
#include "editor/start_year.h"

#include <cstdio>

#include "editor/number_prompt.h"
#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "tables/world.h"
#include "text/text.h"
#include "ui/console.h"

void editor_set_start_year() {
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, tr(T_EDIT_START_YEAR), scenario_start_year(game.countries));
    set_cursor(0, 0);
    int chosen = editor_ask_number(prompt, START_YEAR_FIRST, START_YEAR_LAST);
    // The default year is stored as 0; ESC gives -1 and leaves the word alone.
    if (chosen >= 0)
        game.countries[0].reserved[0] = static_cast<int16_t>(chosen == START_YEAR_DEFAULT ? 0 : chosen);
    write_at(0, 0, chosen >= 0 ? tr(T_EDIT_SET) : tr(T_EDIT_NOT_SET));
    read_char();
}
