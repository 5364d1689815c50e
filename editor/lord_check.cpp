/*
 * Takes the countries in order and stops at the first without exactly one lord, so a later
 * country's problem shows only once the earlier one is mended.
 */
#include "editor/lord_check.h"

#include "editor/editor_state.h"
#include "tables/game_state.h"
#include "tables/world.h"

int editor_check_lords(int* country) {
    for (int n = 0; n < COUNTRY_COUNT; ++n) {
        int lords = 0;
        for (int i = 0; i <= list_last[LIST_BUSHO]; ++i)
            if (game.bushos[i].country == n &&
                (game.bushos[i].rank == RANK_DAIMYO || game.bushos[i].rank == RANK_LORD))
                ++lords;
        if (lords != 1) {
            *country = n;
            return lords == 0 ? LORDS_NONE : LORDS_SEVERAL;
        }
    }
    return LORDS_OK;
}
