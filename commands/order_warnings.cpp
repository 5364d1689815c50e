/*
 * Writes warnings into the message history while a question is open, so that the player can weigh
 * them before answering. They are worked out from the game as it stands and change none of its
 * figures. Where no amount can be entered, the reason is also stored as the order's refusal. The
 * warnings about an attack depend on whether the target will be defended, and share one reckoning
 * of the night on which the rice runs out with the defender's warning.
 */
#include "commands/order_warnings.h"

#include <cstdio>
#include <cstring>

#include "battle/battle_state.h"
#include "commands/order_results.h"
#include "frame/text_history.h"
#include "tables/game_state.h"
#include "text/text.h"

namespace {

constexpr int WAR_ACTION_COST = 30;  // what every general of both sides pays as a war begins
constexpr int BATTLE_NIGHTS = 30;    // a battle ends after its thirtieth day
constexpr int SOLDIERS_MAX = 100;    // what conscription fills a general up to
constexpr int HARVEST_MONTH = 9;

// The reason is used twice: at once as a warning, and later in the order's result line if nothing
// changes.
void no_amount(const char* why) {
    history_add_textf(tr(T_WARN_NO_AMOUNT), why);
    order_refused(why);
}

bool is_lord(const Busho& b) { return b.rank == RANK_DAIMYO || b.rank == RANK_LORD; }

// A battle, or the war's cost of action points, comes only when the target has a lord to
// defend it and rice to feed him: otherwise the war is decided before either.
bool defended(int target) {
    if (game.countries[target].rice <= 0) return false;
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].country == target && is_lord(game.bushos[i])) return true;
    return false;
}

// 30 points are enough to march but leave 0, which counts as unable; 31 leave 1 and pass.
bool left_unable_to_command(const Busho& b) { return b.action - WAR_ACTION_COST <= 0; }

int army_soldiers(const WarSide& army) {
    int sum = 0;
    for (int j = 0; j <= army.last_member && j < WAR_MEMBERS; ++j)
        sum += game.bushos[army.members[j]].soldiers;
    return sum;
}

void warn_provisions(int provisions, int soldiers) {
    // The ration shown in the text repeats the division made in provisions_run_out_night, and the
    // two must stay alike.
    int night = provisions_run_out_night(provisions, soldiers);
    if (night != 0) history_add_textf(tr(T_WARN_ARMY_RICE), soldiers, soldiers / 30, provisions, night);
}

}  // namespace

int provisions_run_out_night(int provisions, int soldiers) {
    // Whole thirties only, so fewer than 30 soldiers eat nothing and give 0, no shortage.
    int per_night = soldiers / 30;
    if (per_night <= 0) return 0;
    // Rounded up to the night that uses the last rice: 250 soldiers eat 8 a night, so 100 rice
    // gives (100 + 7) / 8 = 13. With 240 the result is 30 and still reported; with 241 it is 31,
    // past the battle's end, and becomes 0.
    int night = provisions <= 0 ? 1 : (provisions + per_night - 1) / per_night;
    return night <= BATTLE_NIGHTS ? night : 0;
}

void warn_if_no_gold_to_spend() {
    if (game.countries[game.current_country].gold < 1) no_amount(tr(T_WHY_NO_GOLD));
}

void warn_if_no_conscripts(int b, int max) {
    if (max >= 1) return;
    char why[120];
    // A full general is tested first, since more gold would not help him; otherwise the gold does
    // not cover one soldier.
    if (game.bushos[b].soldiers >= SOLDIERS_MAX)
        std::snprintf(why, sizeof why, tr(T_WHY_FULL_ARMY), busho_name(b).s, game.bushos[b].soldiers);
    else
        std::snprintf(why, sizeof why, tr(T_WHY_NO_PAY), game.countries[game.current_country].gold,
                      game.soldier_rate);
    no_amount(why);
}

void warn_if_nothing_to_sell(int max) {
    if (max >= 1) return;
    const Country& c = game.countries[game.current_country];
    char why[120];
    // With rice in store, a limit below 1 is put down to the gold being full.
    if (c.rice <= 0) std::snprintf(why, sizeof why, "%s", tr(T_WHY_NO_RICE));
    else std::snprintf(why, sizeof why, tr(T_WHY_GOLD_FULL), c.gold);
    no_amount(why);
}

void warn_if_nothing_to_buy(int max) {
    if (max >= 1) return;
    const Country& c = game.countries[game.current_country];
    char why[120];
    if (c.rice >= 999) std::snprintf(why, sizeof why, tr(T_WHY_RICE_FULL), c.rice);
    else std::snprintf(why, sizeof why, tr(T_WHY_NO_PRICE), c.gold, game.rice_rate);
    no_amount(why);
}

void warn_at_commander_question(int target) {
    if (!defended(target)) return;
    char names[200] = "";
    for (int i = 0; i < BUSHO_MAX; ++i) {
        const Busho& b = game.bushos[i];
        // Those the picker offers and the rules would let march: action 30 or more, soldiers.
        if (b.country != game.current_country || b.action < WAR_ACTION_COST || b.soldiers == 0) continue;
        if (b.rank == RANK_DAIMYO) history_add_textf(tr(T_WARN_DAIMYO_MARCHES), busho_name(i).s);
        // Those below 30 were skipped above, so this singles out the generals with exactly 30
        // points.
        if (!left_unable_to_command(b)) continue;
        size_t len = std::strlen(names);
        // Keeps room for a separator and a name: from 176 bytes on, further names are left out.
        if (len + 24 >= sizeof names) continue;
        std::snprintf(names + len, sizeof names - len, "%s%s", len ? ", " : "", busho_name(i).s);
    }
    if (names[0]) history_add_textf(tr(T_WARN_CANNOT_LEAD), names);
}

void warn_at_rice_question(const WarSide& army) {
    int rice = game.countries[game.current_country].rice;
    if (rice < 1) {
        no_amount(tr(T_WHY_NO_RICE));
        return;
    }
    // The whole store is the best case: a warning here means that not even all the rice would last
    // the battle. begin_war_sides must have set the target.
    if (defended(battle.war_sides[1].country)) warn_provisions(rice, army_soldiers(army));
}

void warn_at_march_confirmation(const WarSide& army, int target) {
    if (!defended(target)) return;
    for (int j = 0; j <= army.last_member && j < WAR_MEMBERS; ++j) {
        int m = army.members[j];
        if (game.bushos[m].rank == RANK_DAIMYO) history_add_textf(tr(T_WARN_DAIMYO_MARCHES), busho_name(m).s);
    }
    const Busho& commander = game.bushos[army.members[0]];
    if (left_unable_to_command(commander))
        history_add_textf(tr(T_WARN_COMMANDER_AP), busho_name(army.members[0]).s, commander.action);
    // This time with the rice really taken, so provisions must be set before the call.
    warn_provisions(army.provisions, army_soldiers(army));
}

void warn_at_defence_question(int target, int lord, int rice) {
    if (rice <= 0) {
        history_add_textf(tr(T_WARN_DEFENCE_NO_RICE), target + 1, country_name(target).s);
        return;
    }
    const Busho& b = game.bushos[lord];
    if (b.soldiers == 0) history_add_textf(tr(T_WARN_DEFENCE_NO_MEN), busho_name(lord).s);
    if (left_unable_to_command(b)) history_add_textf(tr(T_WARN_DEFENCE_AP), busho_name(lord).s, b.action);
    // The companions are not chosen yet, so the ration is reckoned on the country's total.
    int soldiers = total_soldiers(target);
    int night = provisions_run_out_night(rice, soldiers);
    if (night != 0)
        history_add_textf(tr(T_WARN_DEFENCE_RICE), rice, target + 1, country_name(target).s, soldiers, soldiers / 30, night);
}

void warn_before_harvest(int c) {
    if (game.month != HARVEST_MONTH - 1) return;
    const Country& k = game.countries[c];
    int soldiers = total_soldiers(c);
    if (soldiers <= 0) return;
    // The September rice: the stores plus factor × (yield / 2 + loyalty / 4) less what the
    // soldiers eat, never below 0; the factor is 2 in an ordinary year and 1 in a bad one.
    int base = k.kokudaka / 2 + k.loyalty / 4;
    // With yield 100 and loyalty 80 the base is 50 + 20 = 70. From 30 rice and 120 soldiers an
    // ordinary year leaves 30 + 140 - 120 = 50, a bad one 30 + 70 - 120 = -20, held at 0, which
    // brings the warning.
    auto after = [&](int factor) {
        int r = k.rice + factor * base - soldiers;
        return r < 0 ? 0 : r > 999 ? 999 : r;
    };
    // Judged by the bad year, the lower of the two; ending at exactly 0 counts as running out.
    if (after(1) > 0) return;
    // Once a turn for the same figures: the menu comes back after every order.
    static int said_at[COUNTRY_COUNT];
    // Kept for each country, so that a change in rice, soldiers or base within the month warns
    // again.
    static int said_rice[COUNTRY_COUNT], said_soldiers[COUNTRY_COUNT], said_base[COUNTRY_COUNT];
    int stamp = game.year * 12 + game.month;
    if (said_at[c] == stamp && said_rice[c] == k.rice && said_soldiers[c] == soldiers && said_base[c] == base)
        return;
    said_at[c] = stamp;
    said_rice[c] = k.rice;
    said_soldiers[c] = soldiers;
    said_base[c] = base;
    history_add_textf(tr(T_WARN_HARVEST), c + 1, country_name(c).s, soldiers, soldiers, 2 * base, base, k.rice, after(2), after(1));
}
