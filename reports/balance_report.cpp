// The balance report. Every game runs in a process of its own, forked from the report's
// process: the game keeps its whole state in process-wide tables and ends by leaving the
// program, so a separate process per game is the one way to play several side by side (and
// one after another) without touching the game itself. A game's process reports through a
// pipe what its clans hold at the end of every year and its outcome as it exits; the report's
// process reads all the pipes as the games go, and runs as many games at once as there are
// cores.
#include "reports/balance_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/program_hooks.h"
#include "files/safe_read.h"
#include "game/autoplay.h"
#include "reports/game_processes.h"
#include "reports/report_outputs.h"
#include "tables/scenario_file.h"
#include "frame/sjis.h"
#include "tables/world.h"

namespace {

constexpr int16_t FIRST_YEAR = 1560;

// What a game's process sends: the rulers and the soldiers of every country, at the start of
// every January (the state the past year ended with) and once more as it exits. One message is
// smaller than what a pipe writes in one piece, so messages never arrive cut or mixed.
enum : int16_t { MESSAGE_YEAR, MESSAGE_END };
struct GameMessage {
    int16_t kind;
    int16_t year;
    int16_t month;
    int16_t rulers[COUNTRY_COUNT];
    int16_t soldiers[COUNTRY_COUNT];
};
static_assert(sizeof(GameMessage) <= PIPE_BUF);

int report_fd = -1;  // in a game's process: the write end of its pipe

void send_state(int16_t kind) {
    GameMessage m{};
    m.kind = kind;
    m.year = game.year;
    m.month = game.month;
    for (int c = 0; c < COUNTRY_COUNT; ++c) m.rulers[c] = game.countries[c].ruler;
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].country >= 0 && game.bushos[i].country < COUNTRY_COUNT)
            m.soldiers[game.bushos[i].country] =
                    static_cast<int16_t>(m.soldiers[game.bushos[i].country] + game.bushos[i].soldiers);
    ssize_t ignored = write(report_fd, &m, sizeof m);
    (void)ignored;
}

// After every month of the game; it only reads the tables, so the game plays as it would alone.
void report_year() {
    if (report_fd >= 0 && game.month == 1) send_state(MESSAGE_YEAR);
}

// Runs as the game's process leaves, however it leaves (the years ran out, the land was
// united): the tables then hold the outcome.
void report_outcome() {
    if (report_fd < 0) return;
    send_state(MESSAGE_END);
    close(report_fd);
    report_fd = -1;
}

// Every game reads the same files, so a game that cannot start says why only in the first
// game's process; the others would repeat it, interleaved.
[[noreturn]] void play_one_game(const char* scenario_path, HostOptions options, int seed, int fd, bool first) {
    report_fd = fd;
    // The yearly lines of autoplay are not wanted here; the report speaks for the games.
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
        dup2(null_fd, STDOUT_FILENO);
        if (!first) dup2(null_fd, STDERR_FILENO);
        close(null_fd);
    }
    std::atexit(report_outcome);
    hooks.autoplay_month = report_year;
    options.kind = HOST_HEADLESS;
    options.seed = seed;
    options.keys_path = nullptr;
    options.dump_path = nullptr;
    options.trace_path = nullptr;
    options.plane_path = nullptr;
    options.beeps_path = nullptr;
    options.record_path = nullptr;
    host_open(options);
    run_autoplay(scenario_path);
}

// 1 when game g ran to its end: the land united, or all the years played.
bool game_finished(const BalanceGame& g, bool reported) {
    if (!reported) return false;
    for (int c = 1; c < COUNTRY_COUNT; ++c)
        if (g.rulers[c] != g.rulers[0]) return g.year - FIRST_YEAR >= world.modes.autoplay_years;
    return true;
}

bool united(const BalanceGame& g) {
    for (int c = 1; c < COUNTRY_COUNT; ++c)
        if (g.rulers[c] != g.rulers[0]) return false;
    return true;
}

bool holds_a_country(const BalanceGame& g, int16_t daimyo) {
    for (int16_t r : g.rulers)
        if (r == daimyo) return true;
    return false;
}

BalanceGame games[BALANCE_RUNS_MAX];
bool reported[BALANCE_RUNS_MAX];
BalanceRecord record;
// By game and clan: the year the clan last lost its last country, 0 while it holds one.
int16_t fell_in[BALANCE_RUNS_MAX][COUNTRY_COUNT];

int clan_of(int16_t ruler) {
    for (int k = 0; k < record.clan_count; ++k)
        if (record.clans[k] == ruler) return k;
    return -1;
}

// One year of game i, as the clans held it when the year `label` ended.
void add_year(int i, int16_t label, const GameMessage& m, bool keep) {
    BalanceYear y{};
    y.year = label;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        int k = clan_of(m.rulers[c]);
        if (k < 0) continue;
        ++y.countries[k];
        y.soldiers[k] = static_cast<int16_t>(y.soldiers[k] + m.soldiers[c]);
    }
    for (int k = 0; k < record.clan_count; ++k) {
        if (y.countries[k] > 0) fell_in[i][k] = 0;
        else if (fell_in[i][k] == 0) fell_in[i][k] = label;
    }
    if (keep) record.history[i].push_back(y);
}

bool ended[BALANCE_RUNS_MAX];  // by game: its outcome came

void take_message(int i, const void* bytes, bool keep) {
    GameMessage m;
    std::memcpy(&m, bytes, sizeof m);
    if (m.kind == MESSAGE_YEAR) {
        add_year(i, static_cast<int16_t>(m.year - 1), m, keep);
        return;
    }
    games[i].year = m.year;
    games[i].month = m.month;
    std::memcpy(games[i].rulers, m.rulers, sizeof games[i].rulers);
    ended[i] = true;
    // A game that ends when its years run out ends at a January, just after that year's
    // message; one decided earlier ends in the middle of its last year.
    bool years_out = m.month == 1 && m.year - FIRST_YEAR >= world.modes.autoplay_years;
    if (!years_out) add_year(i, m.year, m, keep);
}

// What the games' processes need, for the callbacks of run_game_processes.
struct PlayAll {
    const char* scenario_path;
    HostOptions options;
    int first_seed;
    bool keep;
} play;

void start_game(int job, int fd) {
    play_one_game(play.scenario_path, play.options, (play.first_seed + job) % 256, fd, job == 0);
}
void game_message(int job, const void* bytes) { take_message(job, bytes, play.keep); }
void game_finished(int job, bool ok) { reported[job] = ended[job] && ok; }

// Plays games 0..runs-1 with at most one process a core at a time.
void play_all(const char* scenario_path, const HostOptions& options, int first_seed, int runs, bool keep) {
    play = PlayAll{scenario_path, options, first_seed, keep};
    run_game_processes(runs, std::min(machine_cores(), runs), sizeof(GameMessage), start_game, game_message,
                       game_finished);
}

void print_utf8_name(int busho) {
    char out[64];
    sjis_to_utf8(busho_name(busho).s, out, sizeof out);
    std::fputs(out, stdout);
}

double share(int n, int of) { return of ? 100.0 * n / of : 0.0; }

}  // namespace

int balance_median(int* values, int n) {
    if (n <= 0) return 0;
    std::sort(values, values + n);
    return values[(n - 1) / 2];
}

void run_balance_report(const char* scenario_path, const HostOptions& options) {
    if (!read_scenario(scenario_path)) {
        std::fprintf(stderr, "the initial-values file cannot be read: %s\n", scenario_path);
        std::exit(1);
    }
    // The clans as the scenario starts them, each named by its daimyo, in the order of their
    // first country.
    int16_t* clans = record.clans;
    int* clan_countries = record.start_countries;
    int clan_count = 0;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        int k = 0;
        while (k < clan_count && clans[k] != game.countries[c].ruler) ++k;
        if (k == clan_count) {
            clans[clan_count] = game.countries[c].ruler;
            clan_countries[clan_count++] = 0;
        }
        ++clan_countries[k];
    }
    record.clan_count = clan_count;

    PlainOutput csv_output, plot_output;
    std::FILE* csv = open_report_output(world.modes.balance_csv_path, scenario_path, &csv_output);
    std::FILE* plot = open_report_output(world.modes.balance_plot_path, scenario_path, &plot_output);
    int runs = world.modes.balance_runs;
    int first_seed = options.seed >= 0 ? options.seed : 0;
    record.first_year = FIRST_YEAR;
    record.years = world.modes.autoplay_years;
    record.runs = runs;
    play_all(scenario_path, options, first_seed, runs, csv || plot);

    int failed = 0, undecided = 0;
    for (int i = 0; i < runs; ++i) {
        record.seeds[i] = (first_seed + i) % 256;
        record.finished[i] = game_finished(games[i], reported[i]);
        if (!record.finished[i]) ++failed;
        else if (!united(games[i])) ++undecided;
    }
    int played = runs - failed;

    int last_seed = (first_seed + runs - 1) % 256;
    std::printf("%d games of %d years from %d on %s, seeds %d-%d", runs, world.modes.autoplay_years,
                FIRST_YEAR, scenario_path, first_seed, first_seed + runs - 1 > 255 ? 255 : last_seed);
    if (first_seed + runs - 1 > 255) {
        if (last_seed == 0) std::printf(" and 0");
        else std::printf(" and 0-%d", last_seed);
    }
    std::printf("\n\ncountries  united       median year  destroyed    held at end  median fall   clan\n");
    for (int k = 0; k < clan_count; ++k) {
        int years[BALANCE_RUNS_MAX], falls[BALANCE_RUNS_MAX];
        int wins = 0, destroyed = 0, held = 0;
        for (int i = 0; i < runs; ++i) {
            if (!record.finished[i]) continue;
            if (united(games[i]) && games[i].rulers[0] == clans[k]) years[wins++] = games[i].year;
            if (!holds_a_country(games[i], clans[k])) falls[destroyed++] = fell_in[i][k];
            for (int16_t r : games[i].rulers)
                if (r == clans[k]) ++held;
        }
        std::printf("%9d  %3d %6.1f%%  ", clan_countries[k], wins, share(wins, played));
        // The lower of the two middle years when the count is even.
        if (wins) std::printf("%11d", balance_median(years, wins));
        else std::printf("%11s", "-");
        std::printf("  %3d %6.1f%%", destroyed, share(destroyed, played));
        std::printf("  %11.1f  ", played ? static_cast<double>(held) / played : 0.0);
        if (destroyed) std::printf("%11d", balance_median(falls, destroyed));
        else std::printf("%11s", "-");
        std::printf("   ");
        print_utf8_name(clans[k]);
        std::printf("\n");
    }
    std::printf("\nundecided after %d years: %d of %d games (%.1f%%)\n", world.modes.autoplay_years,
                undecided, played, share(undecided, played));
    if (failed)
        std::printf("%d games did not run to their end (a missing or broken data file?)\n", failed);
    std::fflush(stdout);
    bool written = finish_report_output(&csv_output, csv && write_balance_csv(csv, record),
                                        world.modes.balance_csv_path);
    written = finish_report_output(&plot_output, plot && write_balance_plot(plot, record),
                                   world.modes.balance_plot_path) &&
              written;
    std::exit(failed || !written ? 1 : 0);
}
