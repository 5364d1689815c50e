/*
 * Decides whether the computer plays for a hot-seat player. A resigned seat is the computer's at
 * once, while an away seat is so only as long as a player who is there still holds a clan. Each
 * answer is worked out anew from the game record, so a lost clan or a changed seat counts from the
 * next call.
 */
#include "tables/sit_ins.h"

#include "frame/keyboard_seat.h"
#include "frame/sit_in_keys.h"
#include "tables/world.h"

static_assert(SIT_IN_SEATS == PLAYERS_MAX, "a sit-in names any seat of a hot-seat game");

namespace {

bool any_sat_in() {
    for (int p = 1; p <= PLAYERS_MAX; ++p)
        if (game.seats_sat_in[p] != SEAT_THERE) return true;
    return false;
}

bool holds_a_clan(int p) { return player_daimyo(p) != -1; }

bool someone_there() {
    for (int p = 1; p <= game.players && p <= PLAYERS_MAX; ++p)
        if (game.seats_sat_in[p] == SEAT_THERE && holds_a_clan(p)) return true;
    return false;
}

}  // namespace

int seat_sit_in(int p) { return p >= 1 && p <= PLAYERS_MAX ? game.seats_sat_in[p] : SEAT_THERE; }

bool computer_plays_for(int p) {
    int s = seat_sit_in(p);
    if (s == SEAT_RESIGNED) return true;
    return s == SEAT_AWAY && someone_there();
}

bool awaited_key_is_computers() {
    if (!game.months_begun || !any_sat_in()) return false;
    int seat = keyboard_seat();
    // Once the game has ended, an away seat counts even when nobody else is there.
    return computer_plays_for(seat) || (game_ended() && seat_sit_in(seat) != SEAT_THERE);
}

bool every_player_resigned() {
    bool resigned = false;
    for (int p = 1; p <= game.players && p <= PLAYERS_MAX; ++p) {
        // Players without a clan have no say; if nobody holds one, the result is false.
        if (!holds_a_clan(p)) continue;
        if (game.seats_sat_in[p] != SEAT_RESIGNED) return false;
        resigned = true;
    }
    return resigned;
}
