// The balance report. Every game runs in a process of its own, forked from the report's
// process: the game keeps its whole state in process-wide tables and ends by leaving the
// program, so a separate process per game is the one way to play several side by side (and
// one after another) without touching the game itself. A game's process reports its outcome
// through a pipe as it exits, and the report's process runs as many at once as there are
// cores.
#include "game/balance_report.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/autoplay.h"
#include "game/scenario_file.h"
#include "frame/sjis.h"

int16_t balance_runs = 0;

namespace {

constexpr int16_t FIRST_YEAR = 1560;

int report_fd = -1;  // in a game's process: the write end of its pipe

// Runs as the game's process leaves, however it leaves (the years ran out, the land was
// united): the tables then hold the outcome.
void report_outcome() {
    if (report_fd < 0) return;
    BalanceGame g{};
    g.year = year;
    g.month = month;
    for (int c = 0; c < COUNTRY_COUNT; ++c) g.rulers[c] = countries[c].ruler;
    ssize_t ignored = write(report_fd, &g, sizeof g);
    (void)ignored;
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

struct Running {
    pid_t pid;
    int fd;
    int index;
};

// 1 when game g ran to its end: the land united, or all the years played.
bool game_finished(const BalanceGame& g, bool reported) {
    if (!reported) return false;
    for (int c = 1; c < COUNTRY_COUNT; ++c)
        if (g.rulers[c] != g.rulers[0]) return g.year - FIRST_YEAR >= autoplay_years;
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

int cores() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : static_cast<int>(n);
}

BalanceGame games[BALANCE_RUNS_MAX];
bool reported[BALANCE_RUNS_MAX];

// Plays games 0..runs-1 with at most `parallel` processes at a time.
void play_all(const char* scenario_path, const HostOptions& options, int first_seed, int runs) {
    int parallel = std::min(cores(), runs);
    Running running[BALANCE_RUNS_MAX];
    int count = 0, next = 0;
    while (next < runs || count > 0) {
        while (next < runs && count < parallel) {
            int fds[2];
            std::fflush(stdout);
            std::fflush(stderr);
            if (pipe(fds) != 0) break;
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                play_one_game(scenario_path, options, (first_seed + next) % 256, fds[1], next == 0);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                break;
            }
            running[count++] = Running{pid, fds[0], next++};
        }
        if (count == 0) {
            // Not a single process could be started: the remaining games are not played.
            std::fprintf(stderr, "cannot start a game's process\n");
            return;
        }
        int status = 0;
        pid_t done = waitpid(-1, &status, 0);
        if (done < 0) return;
        for (int k = 0; k < count; ++k) {
            if (running[k].pid != done) continue;
            BalanceGame g{};
            ssize_t got = read(running[k].fd, &g, sizeof g);
            close(running[k].fd);
            int i = running[k].index;
            reported[i] = got == static_cast<ssize_t>(sizeof g) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            games[i] = g;
            running[k] = running[--count];
            break;
        }
    }
}

void print_utf8_name(int busho) {
    char out[64];
    sjis_to_utf8(busho_name(busho).s, out, sizeof out);
    std::fputs(out, stdout);
}

double share(int n, int of) { return of ? 100.0 * n / of : 0.0; }

}  // namespace

void run_balance_report(const char* scenario_path, const HostOptions& options) {
    if (!read_scenario(scenario_path)) {
        std::fprintf(stderr, "the initial-values file cannot be read: %s\n", scenario_path);
        std::exit(1);
    }
    // The clans as the scenario starts them, each named by its daimyo, in the order of their
    // first country.
    int16_t clans[COUNTRY_COUNT];
    int clan_countries[COUNTRY_COUNT];
    int clan_count = 0;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        int k = 0;
        while (k < clan_count && clans[k] != countries[c].ruler) ++k;
        if (k == clan_count) {
            clans[clan_count] = countries[c].ruler;
            clan_countries[clan_count++] = 0;
        }
        ++clan_countries[k];
    }

    int runs = balance_runs;
    int first_seed = options.seed >= 0 ? options.seed : 0;
    play_all(scenario_path, options, first_seed, runs);

    int failed = 0, undecided = 0;
    for (int i = 0; i < runs; ++i) {
        if (!game_finished(games[i], reported[i])) ++failed;
        else if (!united(games[i])) ++undecided;
    }
    int played = runs - failed;

    int last_seed = (first_seed + runs - 1) % 256;
    std::printf("%d games of %d years from %d on %s, seeds %d-%d", runs, autoplay_years, FIRST_YEAR,
                scenario_path, first_seed, first_seed + runs - 1 > 255 ? 255 : last_seed);
    if (first_seed + runs - 1 > 255) {
        if (last_seed == 0) std::printf(" and 0");
        else std::printf(" and 0-%d", last_seed);
    }
    std::printf("\n\ncountries  united       median year  destroyed     clan\n");
    for (int k = 0; k < clan_count; ++k) {
        int16_t years[BALANCE_RUNS_MAX];
        int wins = 0, destroyed = 0;
        for (int i = 0; i < runs; ++i) {
            if (!game_finished(games[i], reported[i])) continue;
            if (united(games[i]) && games[i].rulers[0] == clans[k]) years[wins++] = games[i].year;
            if (!holds_a_country(games[i], clans[k])) ++destroyed;
        }
        std::printf("%9d  %3d %6.1f%%  ", clan_countries[k], wins, share(wins, played));
        if (wins) {
            std::sort(years, years + wins);
            // The lower of the two middle years when the count is even.
            std::printf("%11d", years[(wins - 1) / 2]);
        } else {
            std::printf("%11s", "-");
        }
        std::printf("  %3d %6.1f%%   ", destroyed, share(destroyed, played));
        print_utf8_name(clans[k]);
        std::printf("\n");
    }
    std::printf("\nundecided after %d years: %d of %d games (%.1f%%)\n", autoplay_years, undecided, played,
                share(undecided, played));
    if (failed)
        std::printf("%d games did not run to their end (a missing or broken data file?)\n", failed);
    std::fflush(stdout);
    std::exit(failed ? 1 : 0);
}
