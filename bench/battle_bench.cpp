// One interactive battle on the shipped scenario, the computer commanding both sides.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "battle/battle_state.h"
#include "battle/war.h"
#include "bench/bench_world.h"
#include "tables/game_state.h"

namespace {

bool has_daimyo(int c) {
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].country == c && game.bushos[i].rank == RANK_DAIMYO) return true;
    return false;
}

int neighbour(int c, int k) {
    const char* n = game.countries[c].neighbors;
    if (n[2 * k] < '0' || n[2 * k] > '9') return -1;
    return neighbor_at(game.countries[c], k);
}

// A war the launcher could start: neighbours of two clans, and no daimyo on either side, so
// that neither outcome ends the game or destroys a clan and every run is the same battle.
bool pick_war(int* attacker, int* defender) {
    for (int a = 0; a < COUNTRY_COUNT; ++a) {
        if (has_daimyo(a)) continue;
        for (int k = 0; k < 10; ++k) {
            int d = neighbour(a, k);
            if (d < 0 || d >= COUNTRY_COUNT) break;
            if (game.countries[d].ruler == game.countries[a].ruler || has_daimyo(d)) continue;
            if (count_busho(a) < 2 || count_busho(d) < 2) continue;
            *attacker = a;
            *defender = d;
            return true;
        }
    }
    return false;
}

void fill_side(int side, int c) {
    WarSide& s = battle.war_sides[side];
    s.country = static_cast<int16_t>(c);
    s.provisions = 200;
    int n = 0;
    int lord = find_castle_lord(c);
    if (lord >= 0) s.members[n++] = static_cast<int16_t>(lord);
    for (int i = 0; i < BUSHO_MAX && n < WAR_MEMBERS; ++i)
        if (game.bushos[i].country == c && i != lord && game.bushos[i].soldiers > 0)
            s.members[n++] = static_cast<int16_t>(i);
    s.last_member = static_cast<int16_t>(n - 1);
    for (int j = n; j < WAR_MEMBERS; ++j) s.members[j] = -1;
    // Rested generals: a commander whose action points a war uses up cannot command, and the
    // war would end before its first day.
    for (int j = 0; j < n; ++j) game.bushos[s.members[j]].action = 500;
}

// Measures one war fought on the battlefield from deployment to the after-war step, both
// sides played by the battle AI, on a fixed seed; the counter is the battle's length in days.
void BM_InteractiveBattle(benchmark::State& state) {
    bench_restore_state();
    int a = -1, d = -1;
    if (!pick_war(&a, &d)) {
        state.SkipWithError("no war without a daimyo in the shipped scenario");
        return;
    }
    world.modes.battle_ai_both_sides = 1;
    int64_t days = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench_restore_state();
        game.countries[d].is_player = 1;  // a player's country makes the war a battle
        fill_side(0, a);
        fill_side(1, d);
        is_adjacent(a, d);  // records entry_side, the side the attackers deploy on
        game_srand(42);
        state.ResumeTiming();
        fight_war();
        days += battle.battle_day;
    }
    world.modes.battle_ai_both_sides = 0;
    bench_restore_state();
    state.counters["days"] = benchmark::Counter(static_cast<double>(days), benchmark::Counter::kAvgIterations);
    char label[64];
    std::snprintf(label, sizeof label, "country %d attacks %d", a + 1, d + 1);
    state.SetLabel(label);
}
BENCHMARK(BM_InteractiveBattle)->Unit(benchmark::kMillisecond);

}  // namespace
