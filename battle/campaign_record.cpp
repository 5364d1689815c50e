// The campaign's record, kept up at each war: only a war moves countries and generals between
// clans, so what each player's clan holds is known for every year from the wars alone.
#include "battle/campaign_record.h"

#include <cstring>

#include "battle/battle_state.h"

namespace {

bool war_pending = false;
int16_t side_player[2] = {};
int8_t served_before[BUSHO_MAX] = {};

// The player whose clan a general serves now, 0 for none.
int8_t served_player(int i) {
    int c = game.bushos[i].country;
    if (c < 0 || c >= COUNTRY_COUNT) return 0;
    int p = game.countries[c].is_player;
    return static_cast<int8_t>(p > 0 && p <= PLAYERS_MAX ? p : 0);
}

int16_t held_by(int p) {
    int16_t n = 0;
    for (const Country& c : game.countries)
        if (c.is_player == p) ++n;
    return n;
}

// The current year's row, or nullptr outside the years kept.
CampaignYear* this_year() {
    int i = game.year - world.campaign.start_year;
    if (i < 0 || i >= CAMPAIGN_YEARS || i >= world.campaign.years) return nullptr;
    return world.campaign.table[i];
}

}  // namespace

void campaign_begin(bool loaded) {
    std::memset(world.campaign.table, 0, sizeof world.campaign.table);
    world.campaign.start_year = game.year;
    world.campaign.start_month = game.month;
    world.campaign.loaded = loaded ? 1 : 0;
    world.campaign.years = 0;
    war_pending = false;
    campaign_note_now();
}

void campaign_note_now() {
    if (game.computer_only_play || world.campaign.start_year == 0) return;
    int now = game.year - world.campaign.start_year;
    if (now < 0) return;
    if (now >= CAMPAIGN_YEARS) now = CAMPAIGN_YEARS - 1;
    // The years since the last note passed without a war: the countries stood as they stand.
    for (int y = world.campaign.years; y <= now; ++y)
        for (int p = 1; p <= PLAYERS_MAX; ++p) world.campaign.table[y][p].held = held_by(p);
    if (world.campaign.years <= now) world.campaign.years = static_cast<int16_t>(now + 1);
    if (game.year - world.campaign.start_year < CAMPAIGN_YEARS)
        for (int p = 1; p <= PLAYERS_MAX; ++p) world.campaign.table[now][p].held = held_by(p);
}

void campaign_war_starts() {
    if (game.computer_only_play || world.campaign.start_year == 0) return;
    campaign_note_now();
    for (int side = 0; side < 2; ++side) {
        int c = battle.war_sides[side].country;
        side_player[side] = c >= 0 && c < COUNTRY_COUNT ? game.countries[c].is_player : 0;
    }
    for (int i = 0; i < BUSHO_MAX; ++i) served_before[i] = served_player(i);
    war_pending = true;
}

void campaign_war_ends() {
    if (!war_pending) return;
    war_pending = false;
    campaign_note_now();
    CampaignYear* row = this_year();
    if (!row) return;
    for (int side = 0; side < 2; ++side) {
        int p = side_player[side];
        if (p <= 0 || p > PLAYERS_MAX) continue;
        ++row[p].wars;
        if (battle.winner == side) ++row[p].won;
    }
    for (int i = 0; i < BUSHO_MAX; ++i) {
        int before = served_before[i], now = served_player(i);
        if (before == now) continue;
        if (before) ++row[before].lost;
        if (now) ++row[now].gained;
    }
}
