#include "bench/bench_world.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/battle_state.h"
#include "battle/war.h"
#include "game/autoplay.h"
#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "game/startup.h"
#include "host/host.h"
#include "frame/plane.h"

namespace {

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
    message_delay = 10;
    // A computer-only game: nobody's clan can end it, and no war waits for keys.
    autoplay_years = 10000;
    computer_only_play = true;
    unification_report = autoplay_unified;
    for (Country& c : countries) {
        c.is_player = 0;
        c.control = 1;
    }
    for (int i = 0; i < COUNTRY_COUNT; ++i) turn_order[i] = static_cast<int16_t>(i);
    clear_plane();
    bench_save_state();
}

void bench_save_state() {
    std::memcpy(saved.countries, countries, sizeof countries);
    std::memcpy(saved.bushos, bushos, sizeof bushos);
    std::memcpy(saved.turn_order, turn_order, sizeof turn_order);
    saved.year = year;
    saved.month = month;
    saved.rice_rate = rice_rate;
    saved.soldier_rate = soldier_rate;
}

void bench_restore_state() {
    std::memcpy(countries, saved.countries, sizeof countries);
    std::memcpy(bushos, saved.bushos, sizeof bushos);
    std::memcpy(turn_order, saved.turn_order, sizeof turn_order);
    year = saved.year;
    month = saved.month;
    rice_rate = saved.rice_rate;
    soldier_rate = saved.soldier_rate;
}
