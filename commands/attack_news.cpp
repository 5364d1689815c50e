/*
 * Words the news of an attack from battle.war_sides, where side 0 is the army and side 1 its
 * target. One translated template serves both forms, with its line breaks kept or turned into
 * spaces. A country number out of range gives an empty text.
 */
#include "commands/attack_news.h"

#include <cstdio>

#include "battle/battle_state.h"
#include "tables/game_state.h"
#include "text/text.h"

void attack_news(char* out, int cap, bool lines) {
    if (cap < 1) return;
    const WarSide& army = battle.war_sides[0];
    const int from = army.country, to = battle.war_sides[1].country;
    int soldiers = 0;
    // last_member is an index, so an army of nobody has -1 and sums to 0.
    for (int j = 0; j <= army.last_member && j < WAR_MEMBERS; ++j) {
        int16_t m = army.members[j];
        if (m >= 0 && m < BUSHO_SLOTS) soldiers += game.bushos[m].soldiers;
    }
    const bool known = from >= 0 && from < COUNTRY_COUNT && to >= 0 && to < COUNTRY_COUNT;
    if (!known) {
        out[0] = 0;
        return;
    }
    std::snprintf(out, static_cast<size_t>(cap), tr(T_ATTACK_NEWS), busho_name(game.countries[from].ruler).s,
                  from + 1, country_name(from).s, to + 1, country_name(to).s, busho_name(army.members[0]).s,
                  soldiers);
    if (lines) return;
    for (char* p = out; *p; ++p)
        if (*p == '\n') *p = ' ';
}
