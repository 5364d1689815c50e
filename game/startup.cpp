#include "game/startup.h"

#include "battle/battle_state.h"
#include "battle/campaign_record.h"
#include "battle/war.h"
#include "files/safe_read.h"
#include "files/stale_temporaries.h"
#include "game/clan_difficulty.h"
#include "tables/game_state.h"
#include "game/land_facts.h"
#include "game/monthly_cycle.h"
#include "game/save_file.h"
#include "game/sit_ins.h"
#include "tables/scenario_file.h"
#include "host/host.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "ui/picture_file.h"
#include "frame/keyboard_seat.h"
#include "frame/plane.h"
#include "frame/sjis.h"
#include "ui/prompts.h"
#include "text/text.h"
#include "host/help_page.h"

namespace {

[[noreturn]] void picture_file_failure(int index) {
    con_printf(tr(T_PICTURES_BROKEN), index);
    const char* kind = refused_kind_words(picture_file_result());
    if (*kind) con_printf(tr(T_NOT_A_FILE_NL), kind);
    if (picture_file_result() == READ_TOO_LARGE) con_printf(tr(T_PICTURES_TOO_LARGE), PICTURE_FILE_LIMIT);
    show_cursor();
    end_program(0);
}

}  // namespace

void preload_pictures() {
    for (int i = 0; i < 9; ++i) {
        if (!load_picture(PICTURE_FILE, 1 + i, terrain_pics[i])) picture_file_failure(i);
        con_print(">");
    }
    for (int side = 0; side < 2; ++side)
        for (int type = 0; type < 3; ++type) {
            if (!load_picture(PICTURE_FILE, 10 + 3 * side + type, unit_pics[side][type])) picture_file_failure(side);
            con_print(">");
        }
}

// A battlefield file that is missing or broken would end the program in the middle of a
// game, losing what was played; so it is checked before a game starts, and kept.
void check_battlefield_file() {
    char msg[160];
    if (keep_battlefield_file(msg, sizeof msg)) return;
    con_print(msg);
    show_cursor();
    end_program(0);
}

void init_game_values() {
    game_srand(host_seed());
    world.modes.screen_rows = query_last_row();
    game.year = scenario_start_year(game.countries);
    game.month = 1;
    game.save_pending = 0;
    game.sound_on = 0;
    game.ai_temper = 0;
    game.players = 1;
    game.at_keyboard = 0;
    game.end = GAME_GOES_ON;
    keyboard_pass(KEYBOARD_TITLE_SEAT, false);
    sit_ins_start();
}

namespace {

// One title question: returns the digit chosen among '1' and '2', or 0 on ESC.
int ask_title_question(const char* text) {
    help_topic_set(HELP_TITLE);
    help_keys_set(HELP_KEYS_NONE);
    write_at(21, world.modes.screen_rows - 2, text);
    for (;;) {
        int16_t k = read_char();
        if (k == KEY_ESC) return 0;
        if (k == '1' || k == '2') return k - '0';
    }
}

// Player p (1 alone, else 1..players in turn) chooses his clan.
void choose_country(int p) {
    // A clan chosen is no secret: everybody sees who takes which.
    keyboard_pass(p, false);
    for (;;) {
        help_topic_set(HELP_CHOOSE_CLAN);
        clear_text_area();
        draw_date_header();
        if (game.players > 1) {
            set_cursor(0, 2);
            con_printf(tr(T_PLAYER_N), p);
        }
        set_cursor(0, 3);
        // The line break puts the number prompt on its own row; otherwise its carriage
        // return and blanks would erase half of the question.
        con_print(tr(T_WHICH_COUNTRY));
        int16_t n;
        while ((n = input_number(1, 30)) == -1) {
        }
        int c = n - 1;
        if (game.countries[c].is_player != 0) {
            if (game.players > 1) {
                con_printf(tr(T_COUNTRY_OF_PLAYER), game.countries[c].is_player);
                wait_message();
            }
            continue;
        }
        int16_t ruler = game.countries[c].ruler;
        for (int s = 0; s < COUNTRY_COUNT; ++s) {
            int16_t lord = find_castle_lord(s);
            if (game.countries[s].ruler == ruler && lord != -1 && game.bushos[lord].rank == RANK_DAIMYO) {
                c = s;
                break;
            }
        }
        for (int s = 0; s < COUNTRY_COUNT; ++s)
            if (game.countries[s].ruler == ruler) mark_country(country_pos[s].x, country_pos[s].y);
        note_clan_difficulty(c);
        con_printf(tr(T_CONFIRM_CLAN), busho_name(game.countries[c].ruler).s);
        int16_t k;
        while ((k = input_choice(1, 2)) == -1) {
        }
        if (k == 2) continue;
        game.countries[c].is_player = static_cast<int16_t>(p);
        game.countries[c].control = CONTROL_DIRECT;
        for (int s = 0; s < COUNTRY_COUNT; ++s)
            if (game.countries[s].ruler == ruler) game.countries[s].is_player = static_cast<int16_t>(p);
        return;
    }
}

}  // namespace

int16_t title_screen() {
    clear_plane();
    draw_picture_file(PICTURE_FILE, 16, 100, 50);
    int speed = ask_title_question(tr(T_TITLE_SPEED));
    if (!speed) return 0;
    game.message_delay = speed == 1 ? 10 : 20;
    int temper = ask_title_question(tr(T_TITLE_TEMPER));
    if (!temper) return 0;
    game.ai_temper = static_cast<int16_t>(temper - 1);
    int load = ask_title_question(tr(T_TITLE_LOAD));
    if (!load) return 0;
    if (load == 1) {
        if (load_saved_game()) {
            // A saved game brings its players: each country names its player's number.
            for (const Country& c : game.countries)
                if (c.is_player > game.players && c.is_player <= PLAYERS_MAX) game.players = c.is_player;
            campaign_begin(true);
            return 1;
        }
        write_at(30, world.modes.screen_rows - 1, tr(T_CANNOT_LOAD));
        wait_message();
    }
    clear_plane();
    write_at(0, 0, tr(T_TITLE_BANNER));
    game.players = world.modes.hot_seat_players;
    note_clan_difficulties();
    for (int p = 1; p <= game.players; ++p) choose_country(p);
    game.at_keyboard = game.players;  // the last to choose is at the keyboard
    clear_plane();
    campaign_begin(false);
    return 1;
}

int16_t load_game_files(const char* scenario_path) {
    hide_cursor();
    clear_plane();
    con_print(tr(T_LOADING));
    preload_pictures();
    check_battlefield_file();
    if (!read_scenario(scenario_path)) {
        // The path is the system's (UTF-8); the screen shows Shift-JIS.
        char shown[512];
        utf8_to_sjis(scenario_path, shown, sizeof shown);
        con_printf(tr(T_CANNOT_READ_SCENARIO), shown);
        const char* why = scenario_error();
        if (why && *why) con_printf("\n%s", why);
        show_cursor();
        return 0;
    }
    clear_plane();
    return 1;
}

int game_main(const char* scenario_path) {
    remove_stale_temporaries(SAVE_FILE);  // left by a save that was killed
    if (!load_game_files(scenario_path)) return 1;
    init_game_values();
    offer_land_view();
    if (!title_screen()) {
        show_cursor();
        return 0;
    }
    run_months();  // every ending leaves the program with status 0
    return 0;
}
