#include "commands/turn_menu.h"

#include "game/game_state.h"
#include "ui/console.h"
#include "ui/prompts.h"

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
        con_printf("%4d年%2d月\n", year, month);
        con_printf("米%2.1f 兵%2.1f\n", rice_rate, soldier_rate);
        con_print("(1)情報  (2)内政  (3)商人  (4)輸送\n(5)軍事  (6)人事　(7)進行  (8)休養\n");
        flush_keys();
        int16_t choice;
        while ((choice = input_choice(1, 8)) == -1) {
        }
        clear_text_area();
        if (dispatch(choice) == 0 || game_ended()) return;
    }
}
