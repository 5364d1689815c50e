// The hand-over between the players of a hot-seat game, so that nobody sees another's menu.
#include "commands/turn_menu.h"
#include "game/game_state.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "text/text.h"
#include "host/help_page.h"

void hand_over_to(int p) {
    if (game.players < 2 || p < 1 || p > game.players || p == game.at_keyboard) return;
    // The map in place of the last player's status panel, then the name of the one to come.
    clear_text_area();
    draw_date_header();
    set_cursor(0, 3);
    con_printf(tr(T_HAND_OVER), p, busho_name(player_daimyo(p)).s);
    con_print(tr(T_PRESS_ANY_KEY));
    help_topic_set(HELP_HAND_OVER);
    help_keys_set(HELP_KEYS_ANY);
    read_char();
    clear_text_area();
    game.at_keyboard = static_cast<int16_t>(p);
}
