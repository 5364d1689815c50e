/*
 * Registers a function with the land view that draws the bare map and then copies each country's
 * name, holder and number position out of the game's tables. The facts are those of the moment the
 * function is called, not of the registration.
 */
#include "game/land_facts.h"

#include <cstring>

#include "tables/game_state.h"
#include "tables/world.h"
#include "host/land_view.h"
#include "ui/map_marks.h"

namespace {

// Only what a war list tells: each country's name and the daimyo of the clan holding it.
bool fill_land_facts(LandFacts* facts) {
    draw_bare_map();
    facts->count = COUNTRY_COUNT;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        LandCountry& out = facts->country[c];
        std::memcpy(out.name, country_name(c).s, sizeof out.name);
        const int16_t ruler = game.countries[c].ruler;
        // Checked before the ruler serves as an index for a name: a number outside 0 to BUSHO_MAX
        // - 1 is reported as clan -1.
        const bool held = ruler >= 0 && ruler < BUSHO_MAX;
        out.clan = held ? ruler : -1;
        std::memcpy(out.daimyo, held ? busho_name(ruler).s : "", held ? sizeof out.daimyo : 1);
        out.players = game.countries[c].is_player != 0;
        int col = 0, row = 0, x = 0, y = 0;
        map_number_place(c, &col, &row, &x, &y);
        out.number_col = static_cast<int8_t>(col);
        out.number_row = static_cast<int8_t>(row);
        out.seed_x = static_cast<int16_t>(x);
        out.seed_y = static_cast<int16_t>(y);
    }
    return true;
}

}  // namespace

void offer_land_view() { land_view_offer(fill_land_facts); }
