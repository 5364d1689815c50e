// The hand-over between the players of a hot-seat game, so that nobody sees another's menu.
#include "commands/turn_menu.h"
#include "game/game_state.h"
#include "ui/console.h"
#include "ui/map_marks.h"

void hand_over_to(int p) {
    if (game.players < 2 || p < 1 || p > game.players || p == game.at_keyboard) return;
    // The map in place of the last player's status panel, then the name of the one to come.
    clear_text_area();
    draw_date_header();
    set_cursor(0, 3);
    con_printf("プレイヤー%d（%s）に\n代わってください\n\n", p, busho_name(player_daimyo(p)).s);
    con_print("何かキーを押して下さい");
    read_char();
    clear_text_area();
    game.at_keyboard = static_cast<int16_t>(p);
}
