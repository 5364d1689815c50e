// Computer-only play over many seeds and years, with the state checked after every month:
// the figures stay in the ranges the rules keep them in, every general and every ruler is
// one the tables can hold, and the saved game of that month loads into a fresh state and
// saves again to the same bytes. Each seed plays in a child process of its own (the game
// ends its process when the years are over); several children run at once.
//
// The test command runs a short soak; REDIZ_SOAK_SEEDS and REDIZ_SOAK_YEARS make it longer
// (scripts/soak-long.sh runs 64 seeds for 300 years).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/program_hooks.h"
#include "game/autoplay.h"
#include "tables/game_state.h"
#include "game/save_file.h"
#include "tables/world.h"
#include "host/host.h"
#include "tests/support/run_program.h"

namespace {

int env_number(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// A ruler is normally a daimyo (rank 0), but the rules can leave him another rank: when a
// country holding both its daimyo and a castle lord sends both to war, the exchange of ranks
// at the launch hands rank 0 to the lord and rank 2 to the daimyo, who stays the clan's ruler.
// So a ruler must be a general the table holds (not a free slot); the months that find one of
// another rank are counted and shown.
int non_daimyo_ruler_months = 0;

[[noreturn, gnu::format(printf, 1, 0)]] void violation(const char* fmt, int a = 0, int b = 0, int c = 0) {
    std::fprintf(stderr, "%d/%d: ", game.year, game.month);
    std::fprintf(stderr, fmt, a, b, c);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    _exit(70);
}

void check_ranges() {
    bool other_rank = false;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        const Country& k = game.countries[c];
        const int16_t figures[] = {k.gold, k.rice, k.town, k.kokudaka, k.loyalty};
        for (int f = 0; f < 5; ++f)
            if (figures[f] < 0 || figures[f] > 999)
                violation("country %d: figure %d (gold rice town kokudaka loyalty) is %d", c + 1, f, figures[f]);
        if (k.ruler < 0 || k.ruler >= BUSHO_MAX) violation("country %d: ruler %d", c + 1, k.ruler);
        if (game.bushos[k.ruler].country == COUNTRY_NONE)
            violation("country %d: ruler %d is a free slot", c + 1, k.ruler);
        if (game.bushos[k.ruler].rank != RANK_DAIMYO) other_rank = true;
    }
    for (int i = 0; i < BUSHO_MAX; ++i) {
        const Busho& b = game.bushos[i];
        if (!(b.country >= -1 && b.country < COUNTRY_COUNT) && b.country != COUNTRY_EXILED)
            violation("general %d: country %d", i, b.country);
        if (b.country == COUNTRY_NONE) continue;
        if (b.training > 999) violation("general %d: training %d", i, b.training);
        if (b.action > 500) violation("general %d: action %d", i, b.action);
    }
    if (other_rank) ++non_daimyo_ruler_months;
}

std::string read_save() { return file_exists(SAVE_FILE) ? read_file(SAVE_FILE) : std::string(); }

// Save, load into a state that shares nothing with the one saved, save again: the same bytes.
void check_save_round_trip() {
    static Country kept_countries[COUNTRY_COUNT];
    static Busho kept_bushos[BUSHO_SLOTS];
    save_game();
    std::string first = read_save();
    if (first.size() != static_cast<size_t>(SAVE_FILE_SIZE))
        violation("the saved game has %d bytes", static_cast<int>(first.size()));
    std::memcpy(kept_countries, game.countries, sizeof game.countries);
    std::memcpy(kept_bushos, game.bushos, sizeof game.bushos);
    int16_t kept_year = game.year, kept_month = game.month, kept_temper = game.ai_temper;
    double kept_rice = game.rice_rate, kept_soldier = game.soldier_rate;

    std::memset(game.countries, 0x5A, sizeof game.countries);
    std::memset(game.bushos, 0x5A, sizeof game.bushos);
    game.year = game.month = 0;
    game.rice_rate = game.soldier_rate = -1;
    game.ai_temper = 7;
    if (!load_saved_game()) {
        std::fprintf(stderr, "%d/%d: the game's own save was refused: %s\n", kept_year, kept_month,
                     saved_game_error());
        _exit(70);
    }
    if (std::memcmp(kept_countries, game.countries, sizeof game.countries) != 0 ||
        std::memcmp(kept_bushos, game.bushos, sizeof game.bushos) != 0 || game.year != kept_year ||
        game.month != kept_month || game.rice_rate != kept_rice || game.soldier_rate != kept_soldier ||
        game.ai_temper != kept_temper)
        violation("the loaded game differs from the one saved");
    save_game();
    if (read_save() != first) violation("saving the loaded game gave other bytes");
}

void month_check() {
    check_ranges();
    check_save_round_trip();
}

void print_notes() {
    std::fprintf(stderr, "\rmonths with a ruler of another rank: %d", non_daimyo_ruler_months);
}

[[noreturn]] void soak_child(const std::string& dir, int seed, int years) {
    if (chdir(dir.c_str()) != 0) _exit(71);
    if (!std::freopen("autoplay.out", "w", stdout)) _exit(72);
    if (!std::freopen("violations.txt", "w", stderr)) _exit(72);
    headless_host_open_script("", 25, seed);
    world.modes.autoplay_years = static_cast<int16_t>(years);
    hooks.autoplay_month = month_check;
    std::atexit(print_notes);
    run_autoplay("REDIZ.INI");
}

std::string soak_root() {
    struct stat st{};
    // A memory file system unless the tests are given a TMPDIR: every month saves twice, and
    // each save syncs to the disk.
    const char* tmp = std::getenv("TMPDIR");
    bool memory = !(tmp && *tmp) && stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode);
    if (memory) setenv("TMPDIR", "/dev/shm", 1);
    std::string root = fresh_dir("soak");
    if (memory) unsetenv("TMPDIR");
    return root;
}

TEST(Soak, AutoplayKeepsTheRulesAndItsSavesRoundTripEveryMonth) {
    const int seeds = env_number("REDIZ_SOAK_SEEDS", 4);
    const int years = env_number("REDIZ_SOAK_YEARS", 40);
    const int jobs = env_number("REDIZ_SOAK_JOBS", static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    std::string root = soak_root();
    std::vector<std::string> dirs;
    for (int s = 0; s < seeds; ++s) {
        dirs.push_back(root + "/seed" + std::to_string(s));
        mkdir(dirs.back().c_str(), 0755);
        if (!copy_game_data(dirs.back())) {
            GTEST_SKIP() << "the shipped data files are not built";
        }
    }
    std::fflush(nullptr);
    std::vector<pid_t> pids(static_cast<size_t>(seeds), 0);
    int next = 0, running = 0, failures = 0, finished = 0, unified = 0;
    long years_played = 0;
    while (finished < seeds) {
        while (next < seeds && running < jobs) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) soak_child(dirs[static_cast<size_t>(next)], next, years);
            pids[static_cast<size_t>(next++)] = pid;
            ++running;
        }
        int status = 0;
        pid_t done = wait(&status);
        ASSERT_GT(done, 0);
        --running;
        ++finished;
        int s = 0;
        while (s < seeds && pids[static_cast<size_t>(s)] != done) ++s;
        const std::string& dir = dirs[static_cast<size_t>(s)];
        std::string out = read_file(dir + "/autoplay.out");
        bool ended = out.find("undecided after") != std::string::npos || out.find("unified") != std::string::npos;
        size_t at = out.find("unified ");
        if (at != std::string::npos) {
            ++unified;
            years_played += std::atoi(out.c_str() + at + 8) - 1560;
        } else {
            years_played += years;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ended) {
            ++failures;
            ADD_FAILURE() << "seed " << s << ": "
                          << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                  : "status " + std::to_string(WEXITSTATUS(status)))
                          << "\n" << read_file(dir + "/violations.txt") << "\nlast lines:\n"
                          << out.substr(out.size() > 400 ? out.size() - 400 : 0);
        }
    }
    std::printf("soaked %d seeds x %d years: %ld years played (%d seeds ended unified), %d failing\n", seeds,
                years, years_played, unified, failures);
    for (int s = 0; s < seeds; ++s) {
        std::string notes = read_file(dirs[static_cast<size_t>(s)] + "/violations.txt");
        size_t cr = notes.rfind('\r');
        if (cr != std::string::npos) {
            std::printf("seed %d: %s\n", s, notes.substr(cr + 1).c_str());
        }
    }
}

}  // namespace
