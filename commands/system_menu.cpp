// The system menu: quitting, the save at the month's end, and the computer's personality.
#include "commands/turn_menu.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "frame/plane.h"
#include "ui/prompts.h"
#include "text/text.h"
#include "host/help_page.h"

int16_t system_menu() {
    con_print(tr(T_SYSTEM_MENU));
    help_topic_set(HELP_SYSTEM);
    int16_t choice = input_choice(1, 3);
    if (choice == 1) {
        // A save asked for this month is written only when the month ends: quitting now
        // would lose it without a word.
        if (game.save_pending == 1) con_print(tr(T_QUIT_UNSAVED));
        con_print(tr(T_QUIT_ASK));
        if (input_choice(1, 2) == 1) {
            show_cursor();
            clear_plane();
            game.end = GAME_QUIT;
            return 0;
        }
    } else if (choice == 2) {
        con_print(tr(T_SAVE_ASK));
        if (input_choice(1, 2) != 1) return 1;
        con_print(tr(T_SAVE_AT_MONTH_END));
        wait_message();
        game.save_pending = 1;
    } else if (choice == 3) {
        // The prompt gets a row of its own: its carriage return and blanks would otherwise
        // erase the start of the question.
        con_printf(tr(T_TEMPER_ASK), game.ai_temper + 1);
        int16_t temper = input_choice(1, 2);
        if (temper != -1) game.ai_temper = static_cast<int16_t>(temper - 1);
    }
    return 1;
}
