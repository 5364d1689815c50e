#include "game/monthly_cycle.h"

#include <cstring>

#include "ai/ai_turn.h"
#include "commands/turn_menu.h"
#include "game/autoplay.h"
#include "tables/game_state.h"
#include "game/history_keeping.h"
#include "game/save_file.h"
#include "game/sit_ins.h"
#include "files/program_hooks.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "frame/keyboard_seat.h"
#include "tables/sit_ins.h"
#include "frame/plane.h"
#include "frame/screen.h"
#include "text/text.h"

namespace {

// Takes an int so that a sum is cut to 0..999 before it is narrowed.
int16_t clamp_999(int v) { return static_cast<int16_t>(v > 999 ? 999 : v < 0 ? 0 : v); }

void shuffle_turn_order() {
    for (int k = 0; k < 100; ++k) {
        int a = game_rand() % COUNTRY_COUNT;
        int b = game_rand() % COUNTRY_COUNT;
        int16_t t = game.turn_order[a];
        game.turn_order[a] = game.turn_order[b];
        game.turn_order[b] = t;
    }
}

void draw_prices() {
    game.rice_rate = (game_rand() % 11) / 10.0 + 0.5;
    if (game.month >= 6 && game.month <= 8) game.soldier_rate = (game_rand() % 6) / 10.0 + 2.5;
    else game.soldier_rate = (game_rand() % 6) / 10.0 + 1.5;
}

void harvest_signal(int divisor) {
    if (!game.sound_on) return;
    for (int i = 0; i < 3; ++i) {
        beep(divisor, 3);
        wait_ticks(5);
    }
}

// The harvest factor of the month: 1, or in September 3, 1 or 2.
int harvest() {
    int h = game_rand() % 15;
    if (game.month != 9) return 1;
    set_cursor(0, 3);
    if (h == 2) {
        con_print(tr(T_HARVEST_RICH));
        harvest_signal(2280);
        wait_message();
        return 3;
    }
    if (h == 3) {
        con_print(tr(T_HARVEST_POOR));
        harvest_signal(4561);
        wait_message();
        return 1;
    }
    return 2;
}

void riot(int i) {
    Country& c = game.countries[i];
    int16_t ruler = c.ruler;
    int charisma = ruler >= 0 && ruler < BUSHO_SLOTS ? game.bushos[ruler].charisma : 0;
    int chance = c.loyalty / 10 + charisma;
    // A sum of 0 or less (a record edited outside the game) would divide by zero; a riot is
    // then as certain as it is at a sum of 1.
    int r = game_rand();
    if (chance >= 1 && r % chance >= 2) return;
    set_cursor(0, 7);
    con_printf(tr(T_REVOLT), i + 1);
    history_tells(1, tr(T_HISTORY_REVOLT), i + 1, country_name(i).s);
    c.kokudaka = static_cast<int16_t>(c.kokudaka / 5 * 4);
    c.town = static_cast<int16_t>(c.town / 5 * 4);
    mark_country(country_pos[i].x, country_pos[i].y);
    if (game.sound_on) beep(4561, 3);
    wait_message();
}

void epidemic(int i) {
    if (game_rand() % 3 != 1) return;
    set_cursor(0, 5);
    con_printf(tr(T_PLAGUE), i + 1);
    history_tells(1, tr(T_HISTORY_PLAGUE), i + 1, country_name(i).s);
    for (int j = 0; j < BUSHO_MAX; ++j)
        if (game_rand() % 2 == 1 && game.bushos[j].country == i)
            game.bushos[j].combat = static_cast<int16_t>(game.bushos[j].combat * 0.9);
    mark_country(country_pos[i].x, country_pos[i].y);
    if (game.sound_on) beep(4561, 3);
    wait_message();
}

// Appends text right-aligned in width bytes, as printf's %Ns does.
// The header's pieces between the names, a few bytes each, kept in the current language as
// copies of a fixed size, so that putting one is a store or two and not a library call.
struct HeaderPiece {
    char bytes[16];
    int len;
};
const HeaderPiece* header_pieces() {
    static HeaderPiece pieces[3];
    static int made_for = -1;
    if (made_for != text_language) {
        const TextId ids[3] = {T_TURN_HEADER_OPEN, T_TURN_HEADER_CLOSE, T_TURN_HEADER_TAIL};
        for (int i = 0; i < 3; ++i) {
            size_t n = std::strlen(tr(ids[i]));
            // At most 15 bytes are kept, so the zeroed last byte always ends the piece.
            if (n > sizeof pieces[i].bytes - 1) n = sizeof pieces[i].bytes - 1;
            std::memset(pieces[i].bytes, 0, sizeof pieces[i].bytes);
            std::memcpy(pieces[i].bytes, tr(ids[i]), n);
            pieces[i].len = static_cast<int>(n);
        }
        made_for = text_language;
    }
    return pieces;
}
// Copies all 16 bytes but advances only by the piece's length; the next text overwrites the rest.
// The buffer needs 16 bytes of room at out.
char* put_piece(char* out, const HeaderPiece& piece) {
    std::memcpy(out, piece.bytes, sizeof piece.bytes);
    return out + piece.len;
}

// Pads by counting width down: a text of 3 in a width of 10 gets 7 spaces. A longer text is not
// cut, and no NUL is written.
char* put_right(char* out, const char* text, int width) {
    int n = static_cast<int>(std::strlen(text));
    for (; n < width; --width) *out++ = ' ';
    std::memcpy(out, text, static_cast<size_t>(n));
    return out + n;
}

// "%10s（%16s領）\n%16sの戦略": thirty times a month, so put together by hand.
void print_turn_header(int c) {
    if (screen_unseen) return;  // the console would drop it: not even put together
    set_cursor(0, 0);
    NameText daimyo = busho_name(game.countries[c].ruler);
    char line[128];
    char* p = put_right(line, country_name(c).s, 10);
    const HeaderPiece* pieces = header_pieces();
    p = put_piece(p, pieces[0]);
    p = put_right(p, daimyo.s, 16);
    p = put_piece(p, pieces[1]);
    p = put_right(p, daimyo.s, 16);
    put_piece(p, pieces[2]);  // its copy ends in a NUL
    con_print(line);
}

void grow_action_points() {
    for (int i = 0; i < BUSHO_MAX; ++i) {
        Busho& b = game.bushos[i];
        if (b.country == COUNTRY_NONE) continue;
        int a = b.action + (b.politics + b.combat) / 5;
        b.action = static_cast<int16_t>(a > 500 ? 500 : a);
    }
}

}  // namespace

void monthly_events() {
    draw_date_header();
    if (game.save_pending == 1) save_game();
    if (hooks.month_begun) hooks.month_begun();
    int factor = harvest();
    int e = game_rand() % 20;
    for (int i = 0; i < COUNTRY_COUNT; ++i) {
        Country& c = game.countries[i];
        if (game.month == 3) c.gold = clamp_999(c.gold + factor * (c.town / 2 + c.loyalty / 4));
        if (game.month == 9)
            c.rice = clamp_999(c.rice + factor * (c.kokudaka / 2 + c.loyalty / 4) - total_soldiers(i));
        if (e != 1) riot(i);
        else epidemic(i);
    }
    clear_text_area();
}

void play_month() {
    shuffle_turn_order();
    clear_text_area();
    history_date_from_calendar();
    draw_prices();
    monthly_events();
    for (int k = 0; k < COUNTRY_COUNT; ++k) {
        game.current_country = game.turn_order[k];
        const Country& c = game.countries[game.current_country];
        // A player the computer plays for (away, resigned) has his countries played as delegated.
        bool players_turn = c.control == CONTROL_DIRECT && c.is_player != 0 && !computer_plays_for(c.is_player);
        print_turn_header(game.current_country);
        if (players_turn) {
            hand_over_to(c.is_player);
            // Away while his hand-over waited: the computer takes this turn, nobody's keyboard.
            players_turn = !computer_plays_for(c.is_player);
            if (!players_turn) keyboard_release();
        }
        if (players_turn) {
            history_for_player(c.is_player);
            player_country_turn();
            if (game_ended()) return;
            clear_text_area();
            history_for_everybody();
            keyboard_release();
        } else {
            ai_country_turn();
            if (game_ended()) return;
        }
    }
    grow_action_points();
    if (++game.month == 13) {
        game.month = 1;
        ++game.year;
    }
}

int16_t run_months() {
    for (int i = 0; i < COUNTRY_COUNT; ++i) game.turn_order[i] = static_cast<int16_t>(i);
    history_date_from_calendar();
    world.modes.console_keeps_overwritten = true;
    clear_plane();
    sit_ins_begin_months();
    if (game_ended()) return game.end;
    for (;;) {
        play_month();
        if (!game_ended()) autoplay_after_month();
        if (game_ended()) return game.end;
    }
}
