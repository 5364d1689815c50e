// The system menu: quitting, the save at the month's end, and the computer's personality.
#include "commands/turn_menu.h"
#include "game/game_state.h"
#include "ui/console.h"
#include "frame/plane.h"
#include "ui/prompts.h"

int16_t system_menu() {
    con_print("\n(1)ゲーム終了  (2)セーブ\n(3)敵国の性格\n");
    int16_t choice = input_choice(1, 3);
    if (choice == 1) {
        // A save asked for this month is written only when the month ends: quitting now
        // would lose it without a word.
        if (save_pending == 1) con_print("\nまだセーブされていません。\n今終了するとセーブされません。");
        con_print("\n終了して良いですか(Yes=1/No=2)\n");
        if (input_choice(1, 2) == 1) {
            show_cursor();
            clear_plane();
            game.end = GAME_QUIT;
            return 0;
        }
    } else if (choice == 2) {
        con_print("\nセーブしますか(Yes=1/No=2)\n");
        if (input_choice(1, 2) != 1) return 1;
        con_print("\n今月が終了するとセーブされます。\n");
        wait_message();
        save_pending = 1;
    } else if (choice == 3) {
        // The prompt gets a row of its own: its carriage return and blanks would otherwise
        // erase the start of the question.
        con_printf("\n(1)保守的　(2)好戦的 (現在:%d) ?\n", ai_temper + 1);
        int16_t temper = input_choice(1, 2);
        if (temper != -1) ai_temper = static_cast<int16_t>(temper - 1);
    }
    return 1;
}
