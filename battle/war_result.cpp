// What a war leaves behind: the retreat, the conquest or the capture of the attackers, the
// rice of both armies, the fall of a clan, and the two ends of the game.
#include "battle/battle_state.h"
#include "battle/campaign_summary.h"
#include "battle/war.h"
#include "frame/keyboard_seat.h"
#include "tables/game_state.h"
#include "tables/sit_ins.h"
#include "ui/console.h"
#include "ui/picture_file.h"
#include "frame/plane.h"
#include "text/text.h"
#include "host/help_page.h"
#include "files/program_hooks.h"

namespace {

constexpr int16_t RICE_MAX = 999;

void withdraw_loser(int loser, int home_of_winner) {
    WarSide& s = battle.war_sides[loser];
    bool daimyo_led = s.last_member >= 0 && member_busho(loser, 0).rank == RANK_DAIMYO;
    for (int j = 0; j <= last_of(loser); ++j) {
        Busho& b = member_busho(loser, j);
        b.country = static_cast<int16_t>(b.soldiers > 0 ? battle.retreat_to : home_of_winner);
    }
    s.last_member = -1;
    if (daimyo_led) {
        // The daimyo takes the seat of the castle lord where he withdraws.
        for (int i = 0; i < BUSHO_MAX; ++i)
            if (game.bushos[i].rank == RANK_LORD && game.bushos[i].country == battle.retreat_to) {
                game.bushos[i].rank = RANK_GENERAL;
                break;
            }
    }
}

void store_provisions(int d) {
    int rice = battle.war_sides[0].provisions + battle.war_sides[1].provisions;
    game.countries[d].rice = static_cast<int16_t>(rice > RICE_MAX ? RICE_MAX : rice);
}

// The army's member, other than its commander, who is a daimyo, or -1. A country is led
// either by its daimyo or by one castle lord, so a daimyo who marched under another commander
// (the player's armies keep the ranks they had) seats himself in the country they take, and
// his clan keeps a home country; the commander stays a general. The computer's launch hands a
// marching daimyo's rank to its commander first, so its conquests take the other path.
int daimyo_behind_commander() {
    for (int j = 1; j <= last_of(0); ++j)
        if (member_busho(0, j).rank == RANK_DAIMYO) return j;
    return -1;
}

// A player who resigned plays no more: his clan is the computer's for good.
bool any_player_left() {
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        if (game.countries[c].is_player != 0 && seat_sit_in(game.countries[c].is_player) != SEAT_RESIGNED)
            return true;
    return false;
}

// One player's fall in a hot-seat game, shown until a key so that everyone sees it.
void show_fall(int player, int head) {
    clear_text_area();
    set_cursor(0, 3);
    con_printf(tr(T_PLAYER_N_DESTROYED), player, busho_name(head).s);
    con_print(tr(T_PRESS_ANY_KEY));
    // The fallen player closes his own game, with everybody looking on.
    keyboard_pass(player, false);
    help_topic_set(HELP_ENDING);
    help_keys_set(HELP_KEYS_ANY);
    read_char();
    clear_text_area();
}

bool rules_a_country(int b) {
    for (const Country& c : game.countries)
        if (c.ruler == b) return true;
    return false;
}

// The computer's launch lends a marching daimyo's rank to the army's commander (the side's
// morale, and the seat of a country it takes). The clan is still the daimyo's: when the army
// is beaten and captured, he takes his rank back first, so that his clan falls with him rather
// than a commander who rules nothing, while the clan's real head would serve the winner.
void return_lent_rank() {
    if (battle.war_sides[0].last_member < 1 || battle.war_sides[0].members[0] < 0) return;
    Busho& commander = member_busho(0, 0);
    if (commander.rank != RANK_DAIMYO || rules_a_country(battle.war_sides[0].members[0])) return;
    for (int j = 1; j <= last_of(0); ++j) {
        Busho& m = member_busho(0, j);
        if (m.rank == RANK_DAIMYO || !rules_a_country(battle.war_sides[0].members[j])) continue;
        commander.rank = m.rank;
        m.rank = RANK_DAIMYO;
        return;
    }
}

// Each player's daimyo, read before the war's result moves anything; -1 for no player.
struct PlayerHeads {
    int16_t head[PLAYERS_MAX + 1];
};

PlayerHeads player_heads() {
    PlayerHeads h;
    for (int p = 0; p <= PLAYERS_MAX; ++p) h.head[p] = p == 0 ? -1 : player_daimyo(p);
    return h;
}

int single_ruler() {
    int16_t r = game.countries[0].ruler;
    for (int c = 1; c < COUNTRY_COUNT; ++c)
        if (game.countries[c].ruler != r) return -1;
    return r;
}

}  // namespace

void apply_war_result() {
    int w = battle.winner == 0 ? 0 : 1;
    int loser = 1 - w;
    int a = battle.war_sides[0].country, d = battle.war_sides[1].country;
    int home_of_winner = w == 0 ? a : d;
    int destroyed = -1;

    if (w == 1) return_lent_rank();
    // Who falls is told by the players' clans, not by the country fought over: a daimyo may
    // sit in a country of another clan, and his clan falls with him there.
    PlayerHeads before = player_heads();
    if (battle.retreating == 1) withdraw_loser(loser, home_of_winner);

    if (w == 0) {
        store_provisions(d);
        for (int i = 0; i < BUSHO_MAX; ++i)
            if (game.bushos[i].country == d) {
                if (game.bushos[i].rank == RANK_DAIMYO) destroyed = i;
                game.bushos[i].rank = RANK_GENERAL;
            }
        clear_text_area();
        int marching_daimyo = daimyo_behind_commander();
        for (int j = 0; j <= last_of(0); ++j) {
            Busho& b = member_busho(0, j);
            b.country = static_cast<int16_t>(d);
            if (marching_daimyo != -1) {
                // The daimyo takes the seat himself; nobody beside him leads the country.
                if (b.rank == RANK_LORD) b.rank = RANK_GENERAL;
            } else if (j == 0 && b.rank != RANK_DAIMYO) {
                b.rank = RANK_LORD;
            }
        }
        clear_text_area();
        game.countries[d].ruler = game.countries[a].ruler;
        game.countries[d].is_player = game.countries[a].is_player;
    } else {
        store_provisions(d);
        for (int j = 0; j <= last_of(0); ++j) {
            Busho& b = member_busho(0, j);
            if (b.rank == RANK_DAIMYO) destroyed = battle.war_sides[0].members[j];
            b.rank = RANK_GENERAL;
            b.country = static_cast<int16_t>(d);
        }
    }

    if (destroyed != -1) {
        clear_text_area();
        con_printf(tr(T_CLAN_DESTROYED), busho_name(destroyed).s);
        if (game.sound_on) {
            beep(3046, 1);
            beep(3419, 1);
            beep(3623, 1);
            beep(4065, 1);
            beep(4561, 3);
        }
        wait_message();
        for (int c = 0; c < COUNTRY_COUNT; ++c)
            if (game.countries[c].ruler == destroyed) {
                game.countries[c].ruler = game.countries[home_of_winner].ruler;
                game.countries[c].is_player = game.countries[home_of_winner].is_player;
            }
        game.bushos[destroyed].country = COUNTRY_EXILED;
    }

    // A player who has lost his last country is out, and the fallen clan is named by its head,
    // whoever led the army. The others play on; the last one's fall ends the game.
    int last_fallen = 0;
    for (int p = 1; p <= PLAYERS_MAX; ++p) {
        if (before.head[p] == -1 || player_daimyo(p) != -1) continue;
        if (last_fallen != 0) show_fall(last_fallen, before.head[last_fallen]);
        last_fallen = p;
    }
    bool players_left = any_player_left();
    if (last_fallen != 0 && players_left) show_fall(last_fallen, before.head[last_fallen]);
    // With one player the fall of his clan ends the game at once; a country lost without the
    // fall of a clan gives way to a unification that it completes.
    if (last_fallen != 0 && !players_left && (game.players > 1 || destroyed != -1)) {
        game_over(before.head[last_fallen]);
        return;
    }

    int r = single_ruler();
    if (r != -1) {
        unification_ending(r);
        return;
    }

    // Computer-only play has no player clan to lose.
    if (game.computer_only_play || players_left) return;
    game_over(last_fallen != 0 ? before.head[last_fallen] : battle.war_sides[loser].members[0]);
}

void unification_ending(int b) {
    game.end = GAME_UNIFIED;
    if (hooks.unification_report) {
        hooks.unification_report();
        return;
    }
    clear_plane();
    set_cursor(0, 0);
    con_printf(tr(T_UNITED_DATE), game.year, game.month);
    int16_t uniting_player = game.countries[0].is_player;
    if (game.players > 1 && uniting_player != 0)
        con_printf(tr(T_PLAYER_N_UNITED), uniting_player, busho_name(b).s);
    else
        con_printf(tr(T_UNITED), busho_name(b).s);
    draw_picture_file(PICTURE_FILE, 17, 300, 55);
    set_cursor(6, world.modes.screen_rows / 2);
    con_print(tr(T_GAME_END));
    campaign_summary_at_end();  // after the screen's clear, so that the log ends with it
    help_topic_set(HELP_ENDING);
    help_keys_set(HELP_KEYS_NONE);
    if (hooks.last_screen) hooks.last_screen(KEY_SPACE);
    // Nobody to press the key when the seat awaited has gone.
    while (read_char() != KEY_SPACE && !awaited_key_is_computers()) {
    }
    if (hooks.last_screen) hooks.last_screen(0);
    show_cursor();
    clear_plane();
}

void game_over(int b) {
    clear_plane();
    set_cursor(20, 5);
    con_printf(tr(T_PLAYER_DESTROYED), game.year, busho_name(b).s);
    set_cursor(25, 7);
    con_print(tr(T_GAME_OVER));
    campaign_summary_at_end();
    help_topic_set(HELP_ENDING);
    help_keys_set(HELP_KEYS_NONE);
    if (hooks.last_screen) hooks.last_screen(KEY_ENTER);
    for (;;) {
        int16_t k = read_char();
        if (k == KEY_ENTER || k == 10 || awaited_key_is_computers()) break;
    }
    if (hooks.last_screen) hooks.last_screen(0);
    clear_plane();
    show_cursor();
    game.end = GAME_OVER;
}
