// Computer-only play: the normal start-up without the title screen, every country to the
// computer, and the normal monthly cycle for a number of years. Standard output (UTF-8) gets
// one line at the start of every new year and one final line:
//   1561 clans=24 largest=織田 信長 countries=4
//   unified 1587 by 織田 信長        (one clan holds all thirty countries)
//   undecided after 200 years       (the years ran out first)
// The clan counted as largest is the one with most countries, the first by country index
// on a tie.
#include "game/autoplay.h"

#include <cstdio>

#include "battle/war.h"
#include "files/program_hooks.h"
#include "tables/game_state.h"
#include "game/monthly_cycle.h"
#include "tables/scenario_file.h"
#include "game/startup.h"
#include "tables/world.h"
#include "host/host.h"
#include "ui/console.h"
#include "frame/plane.h"
#include "frame/screen.h"
#include "frame/sjis.h"

namespace {

// The year the game began in: taken at the end of its first month, so that a scripted
// player's game, which starts through the title screen, counts its years from its own start.
int16_t first_year = -1;

void print_name_utf8(int busho) {
    char out[64];
    sjis_to_utf8(busho_name(busho).s, out, sizeof out);
    std::fputs(out, stdout);
}

}  // namespace

AutoplayCensus autoplay_census() {
    AutoplayCensus census{};
    int16_t counted[COUNTRY_COUNT];
    int distinct = 0;
    int best_count = 0;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        int16_t r = game.countries[c].ruler;
        bool seen = false;
        for (int k = 0; k < distinct; ++k)
            if (counted[k] == r) seen = true;
        if (seen) continue;
        counted[distinct++] = r;
        int n = 0;
        for (int d = 0; d < COUNTRY_COUNT; ++d)
            if (game.countries[d].ruler == r) ++n;
        if (n > best_count) {
            best_count = n;
            census.largest = r;
        }
    }
    census.clans = static_cast<int16_t>(distinct);
    census.largest_countries = static_cast<int16_t>(best_count);
    return census;
}

namespace {

// Autoplay shows no screen, so a data file that stops the start-up would end the program
// silently with status 0: its message goes to standard error instead, and the status is 1.
void loading_failed(int* status) {
    hooks.end_program = nullptr;
    std::fputs("autoplay could not start; the screen says:\n", stderr);
    for (int row = 0; row < screen.rows; ++row) {
        char text[400];
        if (screen_row_utf8(row, text, sizeof text) > 0) std::fprintf(stderr, "%s\n", text);
    }
    *status = 1;
}

}  // namespace

void run_autoplay(const char* scenario_path) {
    hooks.end_program = loading_failed;
    if (!load_game_files(scenario_path)) end_program(1);
    hooks.end_program = nullptr;
    init_game_values();
    game.ai_temper = world.modes.autoplay_temper;
    game.message_delay = 10;
    game.computer_only_play = true;
    screen_notes_kept = false;  // nobody sees this game's screen
    plane_unseen = !host_plane_seen();
    screen_unseen = !host_screen_seen();
    hooks.unification_report = autoplay_unified;
    // No player clan: every country is the computer's, under its ordinary rule.
    for (Country& c : game.countries) {
        c.is_player = 0;
        c.control = CONTROL_DIRECT;
    }
    run_months();
    end_program(0);
}

void autoplay_after_month() {
    if (world.modes.autoplay_years == 0) return;
    if (first_year < 0) first_year = static_cast<int16_t>(game.month == 1 ? game.year - 1 : game.year);
    if (hooks.autoplay_month) hooks.autoplay_month();
    if (game.month != 1) return;
    AutoplayCensus census = autoplay_census();
    std::printf("%d clans=%d largest=", game.year, census.clans);
    print_name_utf8(census.largest);
    std::printf(" countries=%d\n", census.largest_countries);
    if (game.year - first_year >= world.modes.autoplay_years) {
        std::printf("undecided after %d years\n", world.modes.autoplay_years);
        std::fflush(stdout);
        game.end = GAME_YEARS_OUT;
        return;
    }
    std::fflush(stdout);
}

void autoplay_unified() {
    std::printf("unified %d by ", game.year);
    print_name_utf8(game.countries[0].ruler);
    std::printf("\n");
    std::fflush(stdout);
}
