#include "ai/ai_turn.h"

#include <cstring>

#include "ai/draw_divisor.h"
#include "ai/turn_survey.h"
#include "commands/turn_menu.h"
#include "tables/game_state.h"

namespace {

// The generals of current_country with at least min_action action points, in index order,
// into ready; their number.
int gather_ready(int min_action, int16_t* ready) {
    int n = 0;
    int own_count = 0;
    if (const int16_t* own = surveyed_own_generals(&own_count)) {
        for (int k = 0; k < own_count; ++k)
            if (game.bushos[own[k]].action >= min_action) ready[n++] = own[k];
    } else {
        for (int i = 0; i < BUSHO_MAX; ++i)
            if (game.bushos[i].country == game.current_country && game.bushos[i].action >= min_action)
                ready[n++] = static_cast<int16_t>(i);
    }
    return n;
}

}  // namespace

int16_t list_ready_busho(int min_action) {
    int16_t ready[BUSHO_MAX];
    int n = gather_ready(min_action, ready);
    // Eight bytes a store: a plain loop here becomes a string instruction whose start-up
    // costs more than the whole fill.
    for (int k = 0; k < 200; k += 8) {
        const uint64_t none = ~uint64_t{0};
        std::memcpy(&picker.list[k], &none, sizeof none);
        std::memcpy(&picker.list[k + 4], &none, sizeof none);
    }
    if (n == 0) return -1;
    const DrawDivisor by_n(n);
    int16_t draws[100];
    game_rand_fill(draws, 100);
    if (n <= 16) {
        // Nearly every list is this short: its order is kept as sixteen 4-bit places in one
        // register, so that each swap waits on the last only through a few operations, not
        // through a store and a load of the same entry.
        uint64_t order = 0xFEDCBA9876543210u;
        for (int k = 0; k < 50; ++k) {
            int a = 4 * by_n.remainder(draws[2 * k]);
            int b = 4 * by_n.remainder(draws[2 * k + 1]);
            uint64_t x = ((order >> a) ^ (order >> b)) & 0xF;
            order ^= (x << a) | (x << b);
        }
        for (int k = 0; k < n; ++k) picker.list[k] = ready[(order >> (4 * k)) & 0xF];
    } else {
        std::memcpy(picker.list, ready, sizeof ready[0] * static_cast<size_t>(n));
        for (int k = 0; k < 50; ++k) {
            int a = by_n.remainder(draws[2 * k]);
            int b = by_n.remainder(draws[2 * k + 1]);
            int16_t t = picker.list[a];
            picker.list[a] = picker.list[b];
            picker.list[b] = t;
        }
    }
    return static_cast<int16_t>(n - 1);
}

void skip_ready_list(int min_action) {
    int16_t ready[BUSHO_MAX];
    if (gather_ready(min_action, ready) > 0) game_rand_skip(100);
}

int16_t most_political_busho(int min_action) {
    int16_t best = -1;
    auto consider = [&](int i) {
        const Busho& b = game.bushos[i];
        if (b.action <= min_action) return;
        if (best == -1 || b.politics > game.bushos[best].politics) best = static_cast<int16_t>(i);
    };
    // From the highest index down, so that a tie goes to the highest.
    int own_count = 0;
    if (const int16_t* own = surveyed_own_generals(&own_count)) {
        for (int k = own_count - 1; k >= 0; --k) consider(own[k]);
    } else {
        for (int i = BUSHO_MAX - 1; i >= 0; --i)
            if (game.bushos[i].country == game.current_country) consider(i);
    }
    return best;
}

int16_t random_ready_busho(int min_action) {
    int16_t last = list_ready_busho(min_action);
    if (last == -1) return -1;
    return picker.list[game_rand() % (last + 1)];
}

void ai_country_turn() {
    open_turn_survey();
    if (!ai_try_war()) ai_develop();
    close_turn_survey();
}
