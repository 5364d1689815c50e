/*
 * Asks the loaded tables about every ordered pair of countries, then each country and busho, and
 * drops the answers: only a crash or sanitizer report counts.
 */
#include "fuzz/fuzz_state_queries.h"

#include <cstdio>

#include "game/autoplay.h"
#include "tables/game_state.h"
#include "tables/world.h"

void exercise_loaded_state() {
    char line[128];
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        for (int d = 0; d < COUNTRY_COUNT; ++d) is_adjacent(c, d);
        count_busho(c);
        total_soldiers(c);
        find_castle_lord(c);
        // Formatting makes snprintf read the names; the size limits what is written.
        std::snprintf(line, sizeof line, "%s %s", country_name(c).s, busho_name(game.countries[c].ruler).s);
    }
    for (int b = 0; b < BUSHO_MAX; ++b) std::snprintf(line, sizeof line, "%s", busho_name(b).s);
    autoplay_census();
}
