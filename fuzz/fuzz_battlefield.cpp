// The battlefield file: its check, and for a file that passes, both maps of a few countries
// loaded and both armies deployed on them from every side, with small and full armies.
#include <cstring>
#include <initializer_list>

#include "battle/battle_state.h"
#include "battle/war.h"
#include "fuzz/fuzz_target.h"
#include "tables/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_prepare_plane();
    char msg[160];
    if (!check_battlefield_bytes(data, size, msg, sizeof msg)) return 0;
    // Seeded from the input's size, so the game's random numbers start the same each time one
    // input is run.
    game_srand(static_cast<unsigned>(size));
    const int countries_tried[] = {0, 13, 29, static_cast<int>(data[size / 2] % COUNTRY_COUNT)};
    const char sides[] = {'N', 'S', 'E', 'W'};
    for (int c : countries_tried)
        for (int map = 0; map < 2; ++map)
            for (int army : {0, 3, WAR_MEMBERS - 1}) {
                std::memset(battle.war_sides, 0, sizeof battle.war_sides);
                battle.war_sides[1].country = static_cast<int16_t>(c);
                battle.war_sides[0].country = static_cast<int16_t>((c + 1) % COUNTRY_COUNT);
                battle.war_sides[0].last_member = static_cast<int16_t>(army);
                // With army 0, side 0 still has one member, at index 0, while side 1 gets a last
                // index of -1: it has none, and the loop over its units below does not run.
                battle.war_sides[1].last_member = static_cast<int16_t>(army == 0 ? -1 : army);
                set_battle_maps(data);
                battle.battle_map = static_cast<int16_t>(map);
                // The entry side turns with the combination: country 13, army 3 and map 1 give 17
                // % 4 = 1, the 'S' side.
                game.entry_side = sides[(c + army + map) % 4];
                deploy_units();
                for (int s = 0; s < 2; ++s)
                    for (int j = 0; j <= battle.war_sides[s].last_member; ++j) {
                        int x = battle.war_sides[s].unit_x[j], y = battle.war_sides[s].unit_y[j];
                        if (!on_grid(x, y)) fuzz_fail("a unit was deployed off the map");
                        // The result is dropped: the call only makes the lookup happen at the
                        // unit's square, where a sanitizer can report a bad read.
                        terrain_at(x, y);
                    }
            }
    return 0;
}
