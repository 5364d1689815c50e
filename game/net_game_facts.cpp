/*
 * Gives the network host functions that read the date, clan names and the game's end from the live
 * records at each call, then takes over the host's player count when it is above zero.
 */
#include "game/net_game_facts.h"

#include <cstdio>

#include "game/startup.h"
#include "host/net_host.h"
#include "tables/game_state.h"
#include "tables/world.h"

namespace {

void date(int* year, int* month) {
    *year = game.year;
    *month = game.month;
}

void clan_name(int seat, char* out, int cap) {
    // A negative result means no daimyo to name, so busho_name is not called.
    int16_t daimyo = player_daimyo(seat);
    std::snprintf(out, static_cast<size_t>(cap), "%s", daimyo >= 0 ? busho_name(daimyo).s : "");
}

bool over() { return game.end != GAME_GOES_ON; }

}  // namespace

void offer_net_game_facts() {
    NetGameFacts facts;
    facts.date = date;
    facts.clan_name = clan_name;
    facts.over = over;
    net_host_offer_facts(facts);
    if (net_host_players() > 0) world.modes.hot_seat_players = static_cast<int16_t>(net_host_players());
}
