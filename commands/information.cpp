// Information: the status panel of any country and the figures of its generals. Looking at
// a country outside the clan costs a general of the current country 10 action points.
#include "commands/turn_menu.h"
#include "tables/game_state.h"
#include "tables/record_labels.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "ui/prompts.h"
#include "text/text.h"
#include "host/help_page.h"

namespace {

constexpr int16_t COST_LOOK = 10;

// Rank and unit type index the label tables; a record edited outside the game may hold
// anything, which must not read past them.
const char* label_of(const TextId* table, int count, int v) {
    return v >= 0 && v < count ? tr(table[v]) : "";
}

void show_busho(int t, int b) {
    const Busho& g = game.bushos[b];
    clear_text_area();
    set_cursor(0, 4);
    const char* rank = g.rank >= 0 && g.rank < 3 ? tr(rank_names[g.rank]) : "";
    con_printf(tr(T_INFO_GENERAL), t + 1, rank, label_of(unit_type_names, 3, g.unit_type));
    con_printf("<< %s >>\n", busho_name(b).s);
    con_printf(tr(T_INFO_LINE1), g.politics, g.combat);
    con_printf(tr(T_INFO_LINE2), g.charisma, g.soldiers);
    con_printf(tr(T_INFO_LINE3), g.training, g.action);
    con_print(tr(T_INFO_PRESS_KEY));
    help_keys_set(HELP_KEYS_ANY);
    read_char();
}

}  // namespace

int16_t show_information() {
    clear_text_area();
    clear_side_panel();
    draw_date_header();
    con_print(tr(T_INFO_WHICH_COUNTRY));
    help_topic_set(HELP_INFORMATION);
    int16_t n = input_number(1, 30);
    if (n == -1) return 1;
    int t = n - 1;
    // Another player's country is as foreign as the computer's.
    int16_t own = game.countries[game.current_country].is_player;
    if (game.countries[t].is_player == 0 || (game.players > 1 && game.countries[t].is_player != own)) {
        if (select_busho(tr(T_WHO_ORDERS), game.current_country, COST_LOOK, 0) < 0) return 1;
        int16_t b = picked_busho();
        game.bushos[b].action = static_cast<int16_t>(game.bushos[b].action - COST_LOOK);
    }
    show_country_status(t);
    for (;;) {
        if (select_busho(tr(T_INFO_WHOM), t, 0, 0) == PICK_CANCELLED) return 1;
        show_busho(t, picked_busho());
    }
}
