// The game program: rediz [options] [initial-values file]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/campaign_summary.h"
#include "files/game_folder.h"
#include "files/shipped_scenarios.h"
#include "game/autoplay.h"
#include "game/net_game_facts.h"
#include "reports/balance_report.h"
#include "reports/playability_report.h"
#include "reports/scripted_player.h"
#include "tables/scenario_file.h"
#include "game/startup.h"
#include "tables/world.h"
#include "host/host.h"
#include "host/seat_client.h"
#include "ui/console.h"

namespace {

// The *_USAGE names are macros for string literals, which the compiler joins with the lines around
// them; each has to bring its own newline. The limits given here (256 runs, 8 players, 1024 jobs)
// are plain text, so a change to BALANCE_RUNS_MAX, PLAYERS_MAX or a range check below has to be
// repeated by hand.
const char usage[] =
    "usage: rediz [options] [initial-values file]\n"
    "A turn-based strategy game of Japan's warring states. The game folder holds REDIZ.INI,\n"
    "rediz.cg2, rediz.map and the saved game rediz.sav; without a file argument the scenario\n"
    "is REDIZ.INI in the current folder.\n"
    "\n"
    HOST_CHOICE_USAGE
    "  --seed=N                    0-255: fixes the random sequence (up to 4294967295: an online\n"
    "                              game's seed, as its log gives it)\n"
    "  --players=N                 2-8: a new game for N players taking turns at one keyboard\n"
    "  --scenarios                 lists the shipped scenarios: name, first year, title\n"
    "  --scenario=NAME             plays the shipped scenario NAME, in a campaign folder of its\n"
    "                              own (scenarios/NAME in the game folder)\n"
    HOST_RECORD_ROWS_USAGE
    "  --autoplay=YEARS            computer-only game for YEARS years, one line a year\n"
    "  --runs=N                    with --autoplay: 1-256 games on seeds --seed (default 0),\n"
    "                              +1, ... (past 255 back to 0), and a report of each clan\n"
    "  --csv=FILE                  with --runs: every game's clans year by year, as CSV\n"
    "  --plot=FILE                 with --runs: the clans' countries over the years, as SVG\n"
    "  --message-wait=key          a message waits for a key instead of its fixed time\n"
    "  --summary=FILE              at unification or game over: the campaign's record year by\n"
    "                              year, as CSV (it is also in the history, F1)\n"
    "  --playability[=YEARS]       the playability report: January, computer-only games of YEARS\n"
    "                              (default 300) and scripted players, on --runs seeds (default\n"
    "                              256); --csv and --plot as above\n"
    "  --jobs=N                    with --playability: N games at once (default: every core)\n"
    "  --strategies=LIST           with --playability: the scripted players, among\n"
    "                              rest,develop,conquer (default all), or none\n"
    "  --tempers=LIST              with --playability: the computer's tempers played against,\n"
    "                              among cautious,aggressive (default both; the CSV and the plot\n"
    "                              hold the first)\n"
    "online play:\n"
    JOIN_USAGE
    HOST_HEADLESS_USAGE
    HOST_NET_USAGE
    "keys:\n"
    HOST_HISTORY_KEY_USAGE
    HOST_HELP_KEY_USAGE
    HOST_LAND_KEY_USAGE
    "  F5                          at a battle menu: the computer commands your side of this\n"
    "                              battle until it ends or F5 is pressed again\n"
    "  F6                          at a battle menu: your units that have not acted wait this\n"
    "                              phase\n"
    HOST_WINDOW_KEYS_USAGE
    "saved game:\n"
    "  rediz.sav in the current folder, one for the folder: each shipped scenario's campaign\n"
    "  has a folder of its own; a second campaign of one scenario needs a game folder of its\n"
    "  own (with rediz.sh, REDIZ_HOME=FOLDER ./rediz.sh)\n";

// The option functions only note these two choices; main acts on them once the whole command line
// is read, so their place among the options does not matter.
bool scenarios_listed = false;
// Points into argv, which lasts as long as the program, so no copy is needed. Null means no
// shipped scenario was asked for; main also sets it back to null for the default one.
const char* scenario_chosen = nullptr;

// The playability report's options.
int playability_option(const char* arg) {
    char* end = nullptr;
    if (std::strcmp(arg, "--playability") == 0) {
        world.modes.playability_years = 300;
        return 1;
    }
    if (std::strncmp(arg, "--playability=", 14) == 0) {
        long years = std::strtol(arg + 14, &end, 10);
        // *end catches trailing text: "30x" stops at the x and is refused. A number too large for
        // long comes back as the type's limit and fails the range check, so the cast to int16_t
        // below sees 1 to 1000 only.
        if (!arg[14] || *end || years < 1 || years > 1000) return -1;
        world.modes.playability_years = static_cast<int16_t>(years);
        return 1;
    }
    if (std::strncmp(arg, "--jobs=", 7) == 0) {
        long jobs = std::strtol(arg + 7, &end, 10);
        if (!arg[7] || *end || jobs < 1 || jobs > 1024) return -1;
        world.modes.playability_jobs = static_cast<int16_t>(jobs);
        return 1;
    }
    if (std::strncmp(arg, "--strategies=", 13) == 0) {
        const char* list = arg + 13;
        uint8_t chosen = 0;
        if (std::strcmp(list, "none") != 0) {
            while (*list) {
                // The list is cut at commas without copying: "rest,conquer" gives n = 4, then,
                // past the comma, n = 7. A comma at the very end is accepted, since the loop then
                // finds the end of the string.
                size_t n = std::strcspn(list, ",");
                int s = 0;
                // The lengths are compared first, so a mere beginning such as "res" does not pass
                // for "rest".
                while (s < STRATEGY_COUNT && (std::strlen(strategy_names[s]) != n || std::strncmp(list, strategy_names[s], n) != 0))
                    ++s;
                if (s == STRATEGY_COUNT) return -1;
                // Strategy s is bit s, so the names at places 0 and 2 give 1 | 4 = 5, and a name
                // given twice changes nothing.
                chosen = static_cast<uint8_t>(chosen | 1 << s);
                list += n;
                if (*list == ',') ++list;
            }
            // An empty list would leave 0, the value that stands for "none"; playing without
            // scripted players has to be asked for by that word.
            if (!chosen) return -1;
        }
        world.modes.playability_strategies = chosen;
        return 1;
    }
    if (std::strncmp(arg, "--tempers=", 10) == 0) {
        const char* list = arg + 10;
        uint8_t chosen = 0;
        while (*list) {
            size_t n = std::strcspn(list, ",");
            // Cautious is bit 0 and aggressive bit 1, the order of playability_temper_names; both
            // together make 3, the value main takes to mean that the option was not used.
            if (n == 8 && std::strncmp(list, "cautious", 8) == 0) chosen = static_cast<uint8_t>(chosen | 1);
            else if (n == 10 && std::strncmp(list, "aggressive", 10) == 0) chosen = static_cast<uint8_t>(chosen | 2);
            else return -1;
            list += n;
            if (*list == ',') ++list;
        }
        if (!chosen) return -1;
        world.modes.playability_tempers = chosen;
        return 1;
    }
    return 0;
}

// Handed to parse_host_options as the game's own part of the option parser. It answers 1 for an
// option it has taken, -1 for one it knows with a value it refuses, and 0 for one it does not
// know; playability_option answers in the same way.
int extra_option(const char* arg) {
    if (std::strcmp(arg, "--scenarios") == 0) {
        scenarios_listed = true;
        return 1;
    }
    if (std::strncmp(arg, "--scenario=", 11) == 0) {
        if (!scenario_name_fits(arg + 11)) return -1;
        scenario_chosen = arg + 11;
        return 1;
    }
    if (std::strncmp(arg, "--autoplay=", 11) == 0) {
        char* end = nullptr;
        long years = std::strtol(arg + 11, &end, 10);
        if (!arg[11] || *end || years < 1 || years > 10000) return -1;
        world.modes.autoplay_years = static_cast<int16_t>(years);
        return 1;
    }
    if (std::strncmp(arg, "--runs=", 7) == 0) {
        char* end = nullptr;
        long runs = std::strtol(arg + 7, &end, 10);
        if (!arg[7] || *end || runs < 1 || runs > BALANCE_RUNS_MAX) return -1;
        world.modes.balance_runs = static_cast<int16_t>(runs);
        return 1;
    }
    if (std::strncmp(arg, "--players=", 10) == 0) {
        char* end = nullptr;
        long players = std::strtol(arg + 10, &end, 10);
        if (!arg[10] || *end || players < 1 || players > PLAYERS_MAX) return -1;
        world.modes.hot_seat_players = static_cast<int16_t>(players);
        return 1;
    }
    if (std::strncmp(arg, "--csv=", 6) == 0 || std::strncmp(arg, "--plot=", 7) == 0) {
        // Looking for the '=' serves both spellings, whose lengths differ; the third character, c
        // or p, then tells --csv from --plot.
        const char* path = std::strchr(arg, '=') + 1;
        if (!*path) return -1;
        (arg[2] == 'c' ? world.modes.balance_csv_path : world.modes.balance_plot_path) = path;
        return 1;
    }
    if (std::strncmp(arg, "--summary=", 10) == 0) {
        if (!arg[10]) return -1;
        world.modes.campaign_summary_path = arg + 10;
        return 1;
    }
    if (std::strcmp(arg, "--message-wait=key") == 0) {
        world.modes.message_waits_for_key = true;
        return 1;
    }
    // Has to follow the exact match above: a value other than "key" is then refused as a bad value
    // instead of passing on as an unknown option.
    if (std::strncmp(arg, "--message-wait=", 15) == 0) return -1;
    // Any answer but 0 from join_option is final, so the playability options are tried only for an
    // argument it does not know.
    if (int r = join_option(arg)) return r;
    return playability_option(arg);
}

// Options that cannot go together, refused before anything is done: computer-only play (a
// game, a report) has no players to take turns and nobody to press a key, and the two
// reports are two different runs.
void refuse_options_together(const char* program) {
    // --runs counts as computer-only even without --autoplay; main refuses that pair later, with a
    // message of its own.
    bool computer_only =
            world.modes.autoplay_years || world.modes.balance_runs || world.modes.playability_years;
    const char* clash = nullptr;
    if (world.modes.playability_years && world.modes.autoplay_years)
        clash = "--autoplay and --playability are two different runs";
    else if (computer_only && world.modes.hot_seat_players > 1)
        clash = "--players is for players, not for computer-only play";
    else if (computer_only && world.modes.message_waits_for_key)
        clash = "--message-wait=key has nobody to wait for in computer-only play";
    if (!clash) return;
    std::fprintf(stderr, "%s: %s\ntry '%s --help'\n", program, clash, program);
    // Status 2 stands for a command line that makes no sense, here and in main; main leaves with 1
    // when the options are fine but the scenarios or the game folder cannot be had.
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    int first = parse_host_options(argc, argv, &options, usage, extra_option);
    // Needs every option parsed, because a clash may come from two options in either order.
    refuse_options_together(argv[0]);
    if (join_wanted()) {
        // The seat's game is the server's: nothing of this machine's game folder is used.
        if (first < argc || scenario_chosen || scenarios_listed || world.modes.hot_seat_players > 1 ||
            world.modes.autoplay_years || world.modes.balance_runs || world.modes.playability_years) {
            std::fprintf(stderr, "%s: --join plays the server's game: no scenario, players or report of its own\n"
                                 "try '%s --help'\n", argv[0], argv[0]);
            std::exit(2);
        }
        join_run(argv[0], options);
    }
    if (scenarios_listed || scenario_chosen) {
        char shipped[4096];
        ScenarioAbout list[SCENARIOS_MAX];
        // The count is 0 both when the folder of shipped scenarios is not found and when it lists
        // nothing, so the code below has a single empty case to handle.
        int count = shipped_data_folder(options.data_dir, shipped, sizeof shipped)
                        ? list_scenarios(shipped, list, SCENARIOS_MAX) : 0;
        // The listing ends the program, so --scenarios wins when --scenario or a file argument is
        // given along with it.
        if (scenarios_listed) {
            if (!count) {
                std::fprintf(stderr, "%s: no scenario is shipped in %s\n", argv[0], shipped);
                std::exit(1);
            }
            print_scenarios(list, count);
            std::exit(0);
        }
        if (first < argc) {
            std::fprintf(stderr, "%s: --scenario and a scenario file cannot go together\ntry '%s --help'\n", argv[0],
                         argv[0]);
            std::exit(2);
        }
        // The default scenario's campaign is the game folder itself, as without the option.
        if (count && list[0].is_default && std::strcmp(list[0].name, scenario_chosen) == 0) scenario_chosen = nullptr;
    }
    // Comes after the choice above is settled: scenario_chosen is null by now for the default
    // scenario, which therefore enters the folder just as a start without the option does.
    if (!enter_game_folder(options.data_dir, first < argc, argv[0], scenario_chosen)) std::exit(1);
    const char* path = first < argc ? argv[first] : SCENARIO_DEFAULT_FILE;
    // The check below counts on this call not coming back: with --playability --jobs=4, a return
    // would lead to the message that --jobs needs --playability.
    if (world.modes.playability_years) run_playability_report(path, options);
    // Values other than the defaults show that one of the three options was given: 0 jobs, a bit
    // for every strategy ((1 << 3) - 1 = 7 for three of them) and both temper bits, 3. A changed
    // default has to be changed here as well.
    if (world.modes.playability_jobs || world.modes.playability_strategies != (1 << STRATEGY_COUNT) - 1 ||
        world.modes.playability_tempers != 3) {
        std::fprintf(stderr, "%s: --jobs, --strategies and --tempers need --playability\ntry '%s --help'\n", argv[0],
                     argv[0]);
        std::exit(2);
    }
    // run_balance_report does not return, so from here on the game is a single one, played or
    // computer-only.
    if (world.modes.balance_runs) {
        if (!world.modes.autoplay_years) {
            std::fprintf(stderr, "%s: --runs needs --autoplay=YEARS\ntry '%s --help'\n", argv[0], argv[0]);
            std::exit(2);
        }
        run_balance_report(path, options);
    }
    // Reached only when no report was run, and the reports are what these two files are for.
    if (world.modes.balance_csv_path || world.modes.balance_plot_path) {
        std::fprintf(stderr, "%s: --csv and --plot need --runs=N\ntry '%s --help'\n", argv[0], argv[0]);
        std::exit(2);
    }
    // Only the automatic choice is replaced; a host named on the command line is kept, so a
    // computer-only game can still be watched.
    if (world.modes.autoplay_years) {
        // Computer-only play needs no screen: headless, and the dump only when asked for.
        if (options.kind == HOST_AUTO) options.kind = HOST_HEADLESS;
        if (!options.dump_given) options.dump_path = nullptr;
    }
    // The options have to be final here, with the headless choice and the dump path settled above.
    // The checks come first, so a refused command line ends before main opens a host.
    host_open(options);
    offer_net_game_facts();
    if (world.modes.autoplay_years) run_autoplay(path);
    end_program(game_main(path));
}
