#include "game/sit_ins.h"

#include "files/program_hooks.h"
#include "frame/sit_in_keys.h"
#include "frame/text_history.h"
#include "tables/world.h"
#include "tables/sit_ins.h"
#include "text/text.h"

namespace {

// Every seat reads it, whoever holds the keyboard: what the computer does for whom is no secret.
void tell_everybody(int kind, int seat) {
    const TextId told[] = {T_SIT_IN_AWAY, T_SIT_IN_AWAY, T_SIT_IN_BACK, T_SIT_IN_RESIGNED};
    int audience = history_audience();
    history_set_audience(HISTORY_EVERYBODY);
    int16_t daimyo = player_daimyo(seat);
    history_add_textf(tr(told[kind]), seat, daimyo >= 0 ? busho_name(daimyo).s : "");
    history_set_audience(audience);
}

void end_if_every_player_resigned() {
    if (game.months_begun && !game_ended() && every_player_resigned()) game.end = GAME_QUIT;
}

void sit_in_given(int kind, int seat) {
    // A seat the game does not have is nobody's; a resignation is for good.
    if (seat < 1 || seat > game.players || seat > PLAYERS_MAX) return;
    signed char& now = game.seats_sat_in[seat];
    signed char next = kind == SIT_IN_AWAY ? SEAT_AWAY : kind == SIT_IN_BACK ? SEAT_THERE : SEAT_RESIGNED;
    if (now == SEAT_RESIGNED || now == next) return;
    now = next;
    tell_everybody(kind, seat);
    end_if_every_player_resigned();
}

}  // namespace

void sit_ins_start() {
    for (signed char& s : game.seats_sat_in) s = SEAT_THERE;
    game.months_begun = false;
    hooks.sit_in_given = sit_in_given;
    hooks.sit_in_answered = awaited_key_is_computers;
}

void sit_ins_begin_months() {
    game.months_begun = true;
    end_if_every_player_resigned();
}
