#include "commands/turn_menu.h"

#include "commands/order_results.h"
#include "commands/order_warnings.h"
#include "tables/game_state.h"
#include "tables/sit_ins.h"
#include "ui/console.h"
#include "ui/prompts.h"
#include "text/text.h"
#include "host/help_page.h"

namespace {

int16_t dispatch(int choice) {
    switch (choice) {
        case 1: return show_information();
        case 2: return domestic_command();
        case 3: return merchant_command();
        case 4: return transport_command();
        case 5: return military_command();
        case 6: return personnel_command();
        case 7: return system_menu();
        default: return 0;  // rest
    }
}

}  // namespace

void player_country_turn() {
    static OrderSnapshot before;
    int last_choice = 0;  // the order whose result is still to be written
    for (;;) {
        show_country_status(game.current_country);
        clear_text_area();
        // The result follows the order's own messages, which the clearing has just kept.
        if (last_choice != 0) note_order_result(before, game.current_country, last_choice);
        con_printf(tr(T_TURN_DATE), game.year, game.month);
        con_printf(tr(T_TURN_RATES), game.rice_rate, game.soldier_rate);
        con_print(tr(T_TURN_MENU));
        help_topic_set(HELP_TURN_MENU);
        warn_before_harvest(game.current_country);
        flush_keys();
        int16_t choice;
        while ((choice = input_choice(1, 8)) == -1) {
            // Its player has gone: the country rests for the rest of this turn.
            if (awaited_key_is_computers()) {
                choice = 8;
                break;
            }
        }
        clear_text_area();
        take_order_snapshot(before);
        last_choice = choice;
        if (dispatch(choice) != 0 && !game_ended()) continue;
        // The month clears the dialogue area after the turn; clearing it first keeps the same
        // screen and puts the order's messages before its result.
        if (!game_ended()) clear_text_area();
        note_order_result(before, game.current_country, last_choice);
        return;
    }
}
