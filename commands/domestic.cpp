// Domestic affairs: town building, reclamation and alms through a general, and governance,
// which switches another country of the clan between direct rule and delegation.
#include "commands/effects.h"
#include "commands/order_results.h"
#include "commands/order_warnings.h"
#include "commands/turn_menu.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "ui/prompts.h"
#include "text/text.h"
#include "host/help_page.h"

namespace {

// Spends gold on a town (1), land (2) or alms (3). The picker admits only generals with
// COST_DEVELOP action points and the amount is bounded by the country's gold, which the effect
// functions rely on as they subtract both unchecked. Leaving either prompt changes nothing.
void develop_command(int choice) {
    help_topic_set(HELP_DEVELOP);
    if (select_busho(tr(T_WHO_ORDERS), game.current_country, COST_DEVELOP, 0) < 0) return;
    int16_t b = picked_busho();
    clear_text_area();
    con_print(tr(T_SPEND_HOW_MUCH));
    warn_if_no_gold_to_spend();
    int16_t n = input_number(1, game.countries[game.current_country].gold);
    if (n == -1) return;
    if (choice == 1) build_town(n, b);
    else if (choice == 2) reclaim_land(n, b);
    else give_alms(n, b);
}

void governance() {
    help_topic_set(HELP_GOVERNANCE);
    const Country& here = game.countries[game.current_country];
    int16_t daimyo = here.ruler;
    // The range test comes first because daimyo is used as an index into bushos.
    if (daimyo < 0 || daimyo >= BUSHO_MAX || game.bushos[daimyo].country != game.current_country) {
        con_print(tr(T_DAIMYO_ONLY));
        order_refused(tr(T_DAIMYO_ONLY));
        wait_message();
        return;
    }
    // It is not enough that the ruler is in this country: the castle lord found here must hold the
    // rank of daimyo too.
    int16_t lord = find_castle_lord(game.current_country);
    if (lord == -1 || game.bushos[lord].rank != RANK_DAIMYO) {
        con_print(tr(T_HOME_ONLY));
        order_refused(tr(T_HOME_ONLY));
        wait_message();
        return;
    }
    // The map has to be drawn before the loop, as mark_country fills regions of it.
    draw_date_header();
    clear_text_area();
    con_print(tr(T_CHOOSE_A_COUNTRY));
    int listed = 0;
    for (int i = 0; i < COUNTRY_COUNT; ++i) {
        if (game.countries[i].ruler == daimyo && game.countries[i].control != 0 &&
            i != game.current_country) {
            mark_country(country_pos[i].x, country_pos[i].y);
            con_printf("%d ", i + 1);
            ++listed;
        }
        // The list breaks after country 8 whether or not that one was listed.
        if (i == 7) con_print("\n");
    }
    con_print("\n");
    if (listed == 0) {
        con_print(tr(T_NO_COUNTRY_TO_CHANGE));
        order_refused(tr(T_NO_COUNTRY_TO_CHANGE));
        wait_message();
        return;
    }
    int t;
    // Asks again until the number is another country of the clan; the player counts from 1 and the
    // table from 0, so 30 means index 29.
    for (;;) {
        int16_t n = input_number(1, 30);
        if (n == -1) return;
        t = n - 1;
        if (game.countries[t].ruler == daimyo && t != game.current_country) break;
    }
    con_print(tr(T_CONTROL_MENU));
    int16_t k = input_choice(1, 2);
    if (k == -1) return;
    game.countries[t].control = k;  // the choices are the values: CONTROL_DIRECT, CONTROL_DELEGATED
}

}  // namespace

// The result is 1 on every path, also after a cancelled or refused order, so it does not tell the
// caller whether anything was done.
int16_t domestic_command() {
    con_print(tr(T_DOMESTIC_MENU));
    help_topic_set(HELP_DOMESTIC);
    int16_t choice = input_choice(1, 4);
    if (choice == -1) return 1;
    if (choice == 4) governance();
    else develop_command(choice);
    return 1;
}
