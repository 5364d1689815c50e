#include "commands/turn_menu.h"

#include "game/game_state.h"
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
    for (;;) {
        show_country_status(current_country);
        clear_text_area();
        con_printf(tr(T_TURN_DATE), year, month);
        con_printf(tr(T_TURN_RATES), rice_rate, soldier_rate);
        con_print(tr(T_TURN_MENU));
        help_topic_set(HELP_TURN_MENU);
        flush_keys();
        int16_t choice;
        while ((choice = input_choice(1, 8)) == -1) {
        }
        clear_text_area();
        if (dispatch(choice) == 0 || game_ended()) return;
    }
}
