// The country status panel on the right half of the screen.
#include "commands/turn_menu.h"
#include "game/game_state.h"
#include "ui/console.h"

void show_country_status(int c) {
    const Country& k = countries[c];
    clear_side_panel();
    set_cursor(42, 0);
    con_printf("%2d国[%-10s]", c + 1, country_name(c).s);
    set_cursor(42, 1);
    con_printf("%-16s領", busho_name(k.ruler).s);
    int16_t lord = find_castle_lord(c);
    set_cursor(42, 2);
    if (lord == -1) con_print("城主 なし");
    else con_printf("城主 %-16s", busho_name(lord).s);
    const struct {
        const char* label;
        int value;
    } figures[] = {
        {"　金　：", k.gold},     {"　米　：", k.rice},
        {"町繁栄：", k.town},     {"石　高：", k.kokudaka},
        {"民忠誠：", k.loyalty},  {"兵　力：", total_soldiers(c)},
        {"武将数：", count_busho(c)},
    };
    for (int i = 0; i < 7; ++i) {
        set_cursor(42, 3 + i);
        con_print(figures[i].label);
        con_printf("%4d", figures[i].value);
    }
    write_at(60, 0, k.control == CONTROL_DIRECT ? "(直轄国)" : "(委任地)");
    write_at(70, 0, lord == k.ruler ? "*本国*" : "　　　");
    write_at(60, 4, "領土：");
    for (int i = 0; i < COUNTRY_COUNT; ++i) {
        int col = i < 4 ? 68 + 3 * i : 62 + 3 * ((i - 4) % 6);
        int row = i < 4 ? 4 : 5 + (i - 4) / 6;
        set_cursor(col, row);
        if (countries[i].ruler == k.ruler) con_printf("%2d", i + 1);
        else con_print("--");
    }
}
