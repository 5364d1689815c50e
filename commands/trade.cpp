// Merchants and transport: rice sold or bought at the month's price, and gold and rice carried
// to another country of the clan. Every maximum keeps gold and rice at 999 or below.
#include "commands/effects.h"
#include "commands/order_results.h"
#include "commands/order_warnings.h"
#include "commands/trade_limits.h"
#include "commands/turn_menu.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "ui/prompts.h"
#include "text/text.h"
#include "host/help_page.h"

namespace {

constexpr int16_t COST_CARRY = 20;

}  // namespace

// Truncation rounds the amount down, so the proceeds cannot pass the limit. With 900 gold, 200
// rice and a rate of 1.5, the sale of all would reach 1200, so the answer is 99 / 1.5 = 66.
int16_t sell_max(int gold, int rice, double rate) {
    if (gold + rice * rate > 999.0) return static_cast<int16_t>((999 - gold) / rate);
    return static_cast<int16_t>(rice);
}

// Two limits apply in turn, the purse and then the room in the store. 300 gold at 1.5 pays for
// 200, but a store of 850 has room for only 149.
int16_t buy_max(int gold, int rice, double rate) {
    int max = static_cast<int16_t>(gold / rate);
    if (rice + max > 999) max = 999 - rice;
    return static_cast<int16_t>(max);
}

// The smaller of what the sender holds and what the receiver has room for: 500 sent towards 700 is
// cut to 299, while 200 goes whole.
int16_t carry_max(int from, int to) {
    return static_cast<int16_t>(to + from >= 999 ? 999 - to : from);
}

// The general is chosen before the amount, and his index goes with the amount to the sale or
// purchase. ESC at any question returns with nothing traded, and the result of 1 brings the menu
// back.
int16_t merchant_command() {
    con_print(tr(T_TRADE_MENU));
    help_topic_set(HELP_MERCHANTS);
    int16_t choice = input_choice(1, 2);
    if (choice == -1) return 1;
    if (select_busho(tr(T_WHO_ORDERS), game.current_country, COST_TRADE, 0) < 0) return 1;
    int16_t b = picked_busho();
    clear_text_area();
    Country& c = game.countries[game.current_country];
    if (choice == 1) {
        int16_t max = sell_max(c.gold, c.rice, game.rice_rate);
        con_printf(tr(T_SELL_HOW_MUCH), max);
        // Must come before the prompt: with a maximum of 0 the range 1 to 0 holds no number, and
        // the player can only leave it.
        warn_if_nothing_to_sell(max);
        int16_t n = input_number(1, max);
        if (n != -1) sell_rice(n, b);
    } else {
        int16_t max = buy_max(c.gold, c.rice, game.rice_rate);
        con_printf(tr(T_BUY_HOW_MUCH), max);
        warn_if_nothing_to_buy(max);
        int16_t n = input_number(1, max);
        if (n != -1) buy_rice(n, b);
    }
    return 1;
}

// Asks everything first and changes the stores only after the last answer, so ESC at any step
// leaves both countries as they were.
int16_t transport_command() {
    help_topic_set(HELP_TRANSPORT);
    draw_date_header();
    clear_text_area();
    con_print(tr(T_CARRY_TO));
    Country& here = game.countries[game.current_country];
    int listed = 0;
    for (int i = 0; i < COUNTRY_COUNT; ++i) {
        if (game.countries[i].ruler != here.ruler || i == game.current_country) continue;
        mark_country(country_pos[i].x, country_pos[i].y);
        con_printf("%d ", i + 1);
        if (++listed % 8 == 0) con_print("\n");
    }
    // Without this exit the loop below could accept no number and would end only on ESC.
    if (listed == 0) {
        con_print(tr(T_CARRY_NOWHERE));
        order_refused(tr(T_CARRY_NOWHERE));
        wait_message();
        return 1;
    }
    con_print("\n");
    int t;
    // The prompt takes any number from 1 to 30, so the ruler is checked again here and an unlisted
    // country is asked for once more.
    for (;;) {
        int16_t n = input_number(1, 30);
        if (n == -1) return 1;
        t = n - 1;
        if (game.countries[t].ruler == here.ruler && t != game.current_country) break;
    }
    Country& there = game.countries[t];
    int16_t max = carry_max(here.gold, there.gold);
    con_printf(tr(T_CARRY_GOLD), max);
    // Zero is allowed, so that gold or rice can be carried alone.
    int16_t gold = input_number(0, max);
    if (gold == -1) return 1;
    max = carry_max(here.rice, there.rice);
    con_printf(tr(T_CARRY_RICE), max);
    int16_t rice = input_number(0, max);
    if (rice == -1) return 1;
    // Nothing to carry ends the order before a general is picked, and no action points are spent.
    if (gold == 0 && rice == 0) return 1;
    if (select_busho(tr(T_WHO_ORDERS), game.current_country, COST_CARRY, 0) < 0) return 1;
    int16_t b = picked_busho();
    // The maximums asked above keep the sender from going below zero and the receiver from passing
    // 999.
    here.gold = static_cast<int16_t>(here.gold - gold);
    here.rice = static_cast<int16_t>(here.rice - rice);
    there.gold = static_cast<int16_t>(there.gold + gold);
    there.rice = static_cast<int16_t>(there.rice + rice);
    game.bushos[b].action = static_cast<int16_t>(game.bushos[b].action - COST_CARRY);
    clear_text_area();
    con_print(tr(T_CARRY_DONE));
    wait_message();
    return 1;
}
