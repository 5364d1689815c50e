// The hand-over between the players of a hot-seat game, so that nobody sees another's menu,
// and the message history's share that follows the keyboard.
#include <cstring>

#include "commands/attack_news.h"
#include "commands/turn_menu.h"
#include "frame/keyboard_seat.h"
#include "frame/text_history.h"
#include "frame/text_pixels.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "text/text.h"
#include "host/help_page.h"

namespace {

// The turn header's rows at the left: hidden while a defender is handed the keyboard (it
// names the attacker's turn), and put back as they were for the battle.
constexpr int HEADER_ROWS = 2, HEADER_COLS = 40;
struct HiddenHeader {
    TextCell cells[HEADER_ROWS][HEADER_COLS];
    uint8_t pixels[HEADER_ROWS * 8][HEADER_COLS / 8];
};
HiddenHeader hidden;

void hide_header() {
    PlaneRows& plane = screen_plane();  // the text's pixels lit, so that they are kept too
    for (int row = 0; row < HEADER_ROWS; ++row) {
        std::memcpy(hidden.cells[row], screen.cells[row], sizeof hidden.cells[row]);
        for (int col = 0; col < HEADER_COLS; ++col) screen.cells[row][col] = TextCell{};
    }
    for (int y = 0; y < HEADER_ROWS * 8; ++y) {
        std::memcpy(hidden.pixels[y], plane[y], sizeof hidden.pixels[y]);
        std::memset(plane[y], 0, sizeof hidden.pixels[y]);
    }
    screen_touch();
}

void show_header() {
    PlaneRows& plane = screen_plane();
    for (int row = 0; row < HEADER_ROWS; ++row) std::memcpy(screen.cells[row], hidden.cells[row], sizeof hidden.cells[row]);
    for (int y = 0; y < HEADER_ROWS * 8; ++y) std::memcpy(plane[y], hidden.pixels[y], sizeof hidden.pixels[y]);
    screen_touch();
}

bool handed_over(int p) { return !(game.players < 2 || p < 1 || p > game.players || p == game.at_keyboard); }

void hand_over_screen(int p, const char* news) {
    // Nobody's own lines while the keyboard passes.
    history_set_viewer(HISTORY_EVERYBODY);
    // The map in place of the last player's status panel, then the name of the one to come.
    clear_text_area();
    draw_date_header();
    set_cursor(0, 3);
    con_printf(tr(T_HAND_OVER), p, busho_name(player_daimyo(p)).s);
    if (news) {
        con_print(news);
        con_print("\n\n");
    }
    con_print(tr(T_PRESS_ANY_KEY));
    help_topic_set(HELP_HAND_OVER);
    help_keys_set(HELP_KEYS_ANY);
    // The one to come presses "my turn" with everybody looking on.
    keyboard_pass(p, false);
    read_char();
    clear_text_area();
    game.at_keyboard = static_cast<int16_t>(p);
    history_set_viewer(p);
}

}  // namespace

void hand_over_to(int p) {
    if (handed_over(p)) hand_over_screen(p, nullptr);
    keyboard_pass(p, true);
}

void hand_over_to_defender(int p) {
    char news[256];
    if (handed_over(p)) {
        attack_news(news, sizeof news, true);
        hide_header();
        hand_over_screen(p, news);
        show_header();
    }
    // His defenders are his own choice.
    keyboard_pass(p, true);
    // Everybody may read who attacks; what the defender is shown from now on is his.
    attack_news(news, sizeof news, false);
    history_for_everybody();
    history_add_text(news);
    history_for_player(p);
}

void history_for_player(int p) {
    if (game.players < 2) return;
    history_set_audience(p);
    history_set_viewer(p);
}

void history_for_everybody() {
    if (game.players < 2) return;
    history_set_audience(HISTORY_EVERYBODY);
}

void history_for_both_sides() {
    if (game.players < 2) return;
    history_set_audience(HISTORY_EVERYBODY);
    history_set_viewer(HISTORY_EVERYBODY);
}
