// Personnel: the daimyo replaces the castle lord of another country of the clan, and generals
// move to another country of the clan, with a new lord chosen for the country a lord leaves.
#include "commands/order_results.h"
#include "commands/turn_menu.h"
#include "tables/game_state.h"
#include "tables/sit_ins.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "ui/prompts.h"
#include "text/text.h"
#include "host/help_page.h"

namespace {

constexpr int16_t COST_REPLACE = 20;
constexpr int16_t COST_MOVE = 30;

int16_t refuse(const char* message) {
    con_print(message);
    order_refused(message);
    wait_message();
    return 1;
}

// Lists the other countries of the clan on the map and the screen; returns how many.
int list_clan_countries() {
    int listed = 0;
    for (int i = 0; i < COUNTRY_COUNT; ++i) {
        if (game.countries[i].ruler != game.countries[game.current_country].ruler ||
            i == game.current_country)
            continue;
        mark_country(country_pos[i].x, country_pos[i].y);
        con_printf("%d ", i + 1);
        if (++listed % 8 == 0) con_print("\n");
    }
    return listed;
}

// Asks for a listed country until one is named; -1 on ESC.
int ask_clan_country() {
    con_print("\n");
    for (;;) {
        int16_t n = input_number(1, 30);
        if (n == -1) return -1;
        int t = n - 1;
        if (game.countries[t].ruler == game.countries[game.current_country].ruler &&
            t != game.current_country)
            return t;
    }
}

void replace_lord() {
    help_topic_set(HELP_LORD_CHANGE);
    int16_t lord = find_castle_lord(game.current_country);
    if (lord == -1 || game.bushos[lord].rank != RANK_DAIMYO) {
        refuse(tr(T_HOME_ONLY));
        return;
    }
    if (game.bushos[lord].action < COST_REPLACE) {
        refuse(tr(T_NO_ACTION_POINTS));
        return;
    }
    draw_date_header();
    clear_text_area();
    set_cursor(0, 4);
    con_print(tr(T_CHOOSE_COUNTRY_NL));
    if (list_clan_countries() == 0) {
        refuse(tr(T_NO_SUCH_COUNTRY));
        return;
    }
    int t = ask_clan_country();
    if (t == -1) return;
    int16_t old_lord = find_castle_lord(t);
    if (old_lord == -1) {
        refuse(tr(T_NO_CASTLE_LORD));
        return;
    }
    if (select_busho(tr(T_WHO_LORD), t, 0, 0) < 0) return;
    game.bushos[lord].action = static_cast<int16_t>(game.bushos[lord].action - COST_REPLACE);
    game.bushos[old_lord].rank = RANK_GENERAL;
    game.bushos[picked_busho()].rank = RANK_LORD;
}

// Whether the picker would offer anyone of the country: generals whose action points are
// negative are not listed.
bool anyone_listed(int c) {
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].country == c && game.bushos[i].action >= 0) return true;
    return false;
}

void move_busho() {
    help_topic_set(HELP_MOVE);
    if (count_busho(game.current_country) == 0) {
        refuse(tr(T_NO_GENERALS));
        return;
    }
    draw_date_header();
    clear_text_area();
    set_cursor(0, 4);
    con_print(tr(T_CHOOSE_COUNTRY));
    if (list_clan_countries() == 0) {
        refuse(tr(T_NO_SUCH_COUNTRY));
        return;
    }
    int dest = ask_clan_country();
    if (dest == -1) return;
    if (select_busho(tr(T_WHO_MOVES), game.current_country, COST_MOVE, 1) < 0) return;
    int lord_left = -1;
    for (int q = 0; q < 200; ++q) {
        if (picker.marks[q] != 1) continue;
        Busho& b = game.bushos[picker.list[q]];
        b.country = static_cast<int16_t>(dest);
        b.action = static_cast<int16_t>(b.action - COST_MOVE);
        if (b.rank == RANK_DAIMYO || b.rank == RANK_LORD) lord_left = picker.list[q];
    }
    if (lord_left != -1) {
        // ESC is not accepted here; but when nobody who stays can be listed, the picker
        // could never be left, so the country then stays without a lord.
        if (total_soldiers(game.current_country) >= 1 && anyone_listed(game.current_country)) {
            while (select_busho(tr(T_WHO_LORD), game.current_country, 0, 0) == PICK_CANCELLED) {
                // Its player has gone: the first of the list takes the castle.
                if (awaited_key_is_computers()) {
                    picker.marks[0] = 1;
                    break;
                }
            }
            game.bushos[picked_busho()].rank = RANK_LORD;
        }
        if (game.bushos[lord_left].rank == RANK_LORD) {
            game.bushos[lord_left].rank = RANK_GENERAL;
        } else {
            for (int i = 0; i < BUSHO_MAX; ++i)
                if (game.bushos[i].country == dest && game.bushos[i].rank == RANK_LORD)
                    game.bushos[i].rank = RANK_GENERAL;
        }
    }
    int16_t daimyo = game.countries[dest].ruler;
    if (daimyo >= 0 && daimyo < BUSHO_MAX && game.bushos[daimyo].country == dest &&
        game.countries[dest].control == 0)
        game.countries[dest].control = CONTROL_DIRECT;
    clear_text_area();
    con_print(tr(T_MOVE_DONE));
    wait_message();
}

}  // namespace

int16_t personnel_command() {
    con_print(tr(T_PERSONNEL_MENU));
    help_topic_set(HELP_PERSONNEL);
    int16_t choice = input_choice(1, 2);
    if (choice == 1) replace_lord();
    else if (choice == 2) move_busho();
    return 1;
}
