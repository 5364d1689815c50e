/*
 * Applies the outcome of orders to the country whose turn it is and to the general who carries
 * them out. Each function first takes the order's action points from the general, then moves gold,
 * rice, soldiers or a rating. None checks that the points or the goods are there, so the caller
 * has to bound n and choose b beforehand. Where a rate applies, it is read from game at the moment
 * of the order.
 */
#include "commands/effects.h"

#include <cmath>

#include "tables/game_state.h"
#include "tables/world.h"

namespace {

int16_t at_most_999(int v) { return static_cast<int16_t>(v > 999 ? 999 : v); }

// floor(sqrt(10 n)), taken in double precision of the integer 10 n.
int root_of_ten_times(int n) {
    double r = std::sqrt(static_cast<double>(10 * n));
    return static_cast<int>(r);
}

// Town building and reclamation share their arithmetic; only the figure raised differs.
void develop(int n, int b, int16_t& figure) {
    Country& c = game.countries[game.current_country];
    Busho& g = game.bushos[b];
    g.action = static_cast<int16_t>(g.action - COST_DEVELOP);
    c.gold = static_cast<int16_t>(c.gold - n);
    // The gain grows with the root of the gold, so four times the gold gives about twice the gain.
    // For n = 90, s is 30: a general with politics 60 adds 30 * 60 / 30 = 60 to the figure, while
    // loyalty falls by 30, at the lowest to 0.
    int s = root_of_ten_times(n);
    figure = at_most_999(figure + s * g.politics / 30);
    int loyalty = c.loyalty - s;
    c.loyalty = static_cast<int16_t>(loyalty < 0 ? 0 : loyalty);
}

}  // namespace

void train_busho(int b) {
    Busho& g = game.bushos[b];
    g.action = static_cast<int16_t>(g.action - COST_TRAIN);
    g.training = at_most_999(g.training + 20 + game_rand() % 10);
}

void conscript(int n, int b) {
    Busho& g = game.bushos[b];
    g.action = static_cast<int16_t>(g.action - COST_CONSCRIPT);
    Country& c = game.countries[game.current_country];
    // The price loses its fraction before it is subtracted: 15 soldiers at a rate of 1.5 cost 22
    // gold, not 22.5.
    c.gold = static_cast<int16_t>(c.gold - static_cast<int16_t>(n * game.soldier_rate));
    g.soldiers = static_cast<int16_t>(g.soldiers + n);
}

void sell_rice(int n, int b) {
    Busho& g = game.bushos[b];
    g.action = static_cast<int16_t>(g.action - COST_TRADE);
    Country& c = game.countries[game.current_country];
    c.rice = static_cast<int16_t>(c.rice - n);
    c.gold = static_cast<int16_t>(c.gold + static_cast<int16_t>(n * game.rice_rate));
}

void buy_rice(int n, int b) {
    Busho& g = game.bushos[b];
    g.action = static_cast<int16_t>(g.action - COST_TRADE);
    Country& c = game.countries[game.current_country];
    c.rice = static_cast<int16_t>(c.rice + n);
    c.gold = static_cast<int16_t>(c.gold - static_cast<int16_t>(n * game.rice_rate));
}

// The figure goes in by reference, so develop raises the country's own field.
void build_town(int n, int b) { develop(n, b, game.countries[game.current_country].town); }

void reclaim_land(int n, int b) { develop(n, b, game.countries[game.current_country].kokudaka); }

void give_alms(int n, int b) {
    Busho& g = game.bushos[b];
    g.action = static_cast<int16_t>(g.action - COST_DEVELOP);
    Country& c = game.countries[game.current_country];
    c.gold = static_cast<int16_t>(c.gold - n);
    int s = root_of_ten_times(n);
    // Here s raises loyalty instead of lowering it, and charisma takes the place of politics: 90
    // gold and charisma 60 add 60, up to the limit of 999.
    c.loyalty = at_most_999(c.loyalty + s * g.charisma / 30);
}
