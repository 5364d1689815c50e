// The computer's development: the first of four steps that acts ends the turn.
#include "ai/ai_turn.h"
#include "ai/turn_survey.h"
#include "commands/effects.h"
#include "tables/game_state.h"
#include "tables/world.h"

namespace {

constexpr int16_t SOLDIERS_MAX = 100;

// A. Rice beyond what the soldiers need, sold while the gold stays at 999 or below.
bool sell_surplus() {
    Country& c = game.countries[game.current_country];
    int soldiers = surveyed_soldiers(game.current_country);
    if (!(static_cast<int16_t>(soldiers * 1.2) < c.rice)) return false;
    int16_t b = random_ready_busho(80);
    if (b == -1) return false;
    int amount = static_cast<int16_t>((c.rice - soldiers) * 0.8);
    if (c.gold + static_cast<int16_t>(amount * game.rice_rate) > 999)
        amount = static_cast<int16_t>((999 - c.gold) / game.rice_rate);
    if (amount <= 5) return false;
    sell_rice(amount, b);
    return true;
}

// B. One turn in three, most of the gold into the weakest of town, land and loyalty.
bool invest() {
    if (game_rand() % 3 != 0) return false;
    Country& c = game.countries[game.current_country];
    int16_t b = most_political_busho(90);
    if (b == -1 || c.gold <= 10) return false;
    int amount = static_cast<int16_t>(c.gold * 0.8);
    if (c.loyalty < c.town) give_alms(amount, b);
    else if (c.kokudaka < c.town) reclaim_land(amount, b);
    else build_town(amount, b);
    return true;
}

// C. Soldiers while the country's income can feed more of them.
bool recruit() {
    Country& c = game.countries[game.current_country];
    int wanted = ((c.kokudaka / 2 + c.loyalty / 4) - surveyed_soldiers(game.current_country)) * 7 / 10;
    if (static_cast<int16_t>(game.soldier_rate * 5.0) >= wanted) return false;
    int amount = static_cast<int16_t>(c.gold / game.soldier_rate / 1.5);
    int16_t b = random_ready_busho(110);
    if (b == -1 || amount <= 5) return false;
    int soldiers = game.bushos[b].soldiers;
    if (soldiers >= SOLDIERS_MAX) return false;
    if (soldiers + amount > SOLDIERS_MAX) amount = SOLDIERS_MAX - soldiers;
    conscript(amount, b);
    return true;
}

// D. One turn in two, training.
void drill() {
    if (game_rand() % 2 == 0) return;
    int16_t b = random_ready_busho(90);
    if (b != -1) train_busho(b);
}

}  // namespace

void ai_develop() {
    if (sell_surplus() || invest() || recruit()) return;
    drill();
}
