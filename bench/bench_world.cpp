/*
 * Loads the shipped data, turns it into a computer-only game and keeps one copy in memory, so that
 * a benchmark can return to the same start without reading files again. bench_open_world fills
 * that copy as its last step and so has to run before the first bench_restore_state, which would
 * otherwise write zeroes over the game's tables. Modes, hooks, the random seed and the battle
 * state are not part of the copy and stay as the last run left them.
 */
#include "bench/bench_world.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/battle_state.h"
#include "battle/war.h"
#include "files/program_hooks.h"
#include "game/autoplay.h"
#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "game/startup.h"
#include "host/host.h"
#include "frame/plane.h"

namespace {

// A field of game that is not listed here carries over from one benchmark into the next.
struct SavedState {
    Country countries[COUNTRY_COUNT];
    Busho bushos[BUSHO_SLOTS];
    int16_t turn_order[COUNTRY_COUNT];
    int16_t year, month;
    double rice_rate, soldier_rate;
};
SavedState saved;

}  // namespace

void bench_open_world() {
    // The change lasts for the whole process and comes before the benchmark library starts, so a
    // relative output path on the command line is then taken from the data folder.
    if (chdir(REDIZ_DATA_DIR) != 0) {
        std::fprintf(stderr, "cannot enter the data folder %s\n", REDIZ_DATA_DIR);
        std::exit(1);
    }
    if (!headless_host_open_script("", 25, 0)) std::exit(1);
    char msg[160];
    if (!read_scenario(SCENARIO_DEFAULT_FILE) || !check_battlefield_file(msg, sizeof msg)) {
        std::fprintf(stderr, "the shipped data in %s is missing or broken\n", REDIZ_DATA_DIR);
        std::exit(1);
    }
    preload_pictures();
    init_game_values();
    game.message_delay = 10;
    // A computer-only game: nobody's clan can end it, and no war waits for keys.
    world.modes.autoplay_years = 10000;
    game.computer_only_play = true;
    hooks.unification_report = autoplay_unified;
    for (Country& c : game.countries) {
        c.is_player = 0;
        c.control = 1;
    }
    for (int i = 0; i < COUNTRY_COUNT; ++i) game.turn_order[i] = static_cast<int16_t>(i);
    clear_plane();
    bench_save_state();
}

void bench_save_state() {
    std::memcpy(saved.countries, game.countries, sizeof game.countries);
    std::memcpy(saved.bushos, game.bushos, sizeof game.bushos);
    std::memcpy(saved.turn_order, game.turn_order, sizeof game.turn_order);
    saved.year = game.year;
    saved.month = game.month;
    saved.rice_rate = game.rice_rate;
    saved.soldier_rate = game.soldier_rate;
}

void bench_restore_state() {
    std::memcpy(game.countries, saved.countries, sizeof game.countries);
    std::memcpy(game.bushos, saved.bushos, sizeof game.bushos);
    std::memcpy(game.turn_order, saved.turn_order, sizeof game.turn_order);
    game.year = saved.year;
    game.month = saved.month;
    game.rice_rate = saved.rice_rate;
    game.soldier_rate = saved.soldier_rate;
}
