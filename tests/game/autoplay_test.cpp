// Computer-only play: the game's own months for many years, with the state checked after
// every month, and the binary's yearly lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "files/program_hooks.h"
#include "game/autoplay.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "host/host.h"
#include "tests/support/run_program.h"

namespace {

int report_fd = -1;

// Writes the first broken rule of the month to the parent and ends the child.
void check_month() {
    char msg[160] = "";
    for (int c = 0; c < COUNTRY_COUNT && !msg[0]; ++c) {
        const Country& k = game.countries[c];
        const int16_t figures[] = {k.gold, k.rice, k.town, k.kokudaka, k.loyalty};
        for (int16_t f : figures)
            if (f < 0 || f > 999)
                std::snprintf(msg, sizeof msg, "%d/%d country %d figure %d\n", game.year, game.month, c, f);
        int16_t r = k.ruler;
        // The ruler is a placed general. His rank may have gone to the commander of a war he
        // joined (the commander then holds the daimyo's rank), so it is not checked.
        if (!msg[0] && (r < 0 || r >= BUSHO_MAX || game.bushos[r].country == COUNTRY_NONE))
            std::snprintf(msg, sizeof msg, "%d/%d country %d ruler %d is nobody\n", game.year, game.month, c,
                          r);
    }
    for (int i = 0; i < BUSHO_MAX && !msg[0]; ++i) {
        const Busho& b = game.bushos[i];
        if (b.training > 999 || b.action > 500 ||
            !(b.country == COUNTRY_NONE || b.country == COUNTRY_EXILED || (b.country >= 0 && b.country < COUNTRY_COUNT)))
            std::snprintf(msg, sizeof msg, "%d/%d busho %d training %d action %d country %d\n", game.year,
                          game.month, i, b.training, b.action, b.country);
    }
    if (msg[0]) {
        ssize_t n = write(report_fd, msg, std::strlen(msg));
        (void)n;
        _exit(1);
    }
}

// Plays the years in a child process (the game ends the program when it is over) and
// returns the child's status and what it reported.
int autoplay_in_child(const std::string& dir, int seed, int years, std::string* report) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        report_fd = fds[1];
        if (chdir(dir.c_str()) != 0) _exit(4);
        if (!freopen("/dev/null", "w", stdout)) _exit(4);
        if (!headless_host_open_script("", 25, seed)) _exit(4);
        world.modes.autoplay_years = static_cast<int16_t>(years);
        hooks.autoplay_month = check_month;
        run_autoplay("REDIZ.INI");
    }
    close(fds[1]);
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) report->append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string game_dir(const char* name) {
    std::string dir = fresh_dir(name);
    if (!copy_game_data(dir)) write_fixture_data(dir);
    return dir;
}

TEST(Autoplay, TwoHundredYearsKeepEveryFigureInItsRange) {
    std::string dir = game_dir("autoplay-soak");
    for (int seed = 0; seed < 8; ++seed) {
        std::string report;
        EXPECT_EQ(autoplay_in_child(dir, seed, 200, &report), 0) << "seed " << seed << ": " << report;
        EXPECT_EQ(report, "") << "seed " << seed;
    }
}

TEST(Autoplay, FixtureScenarioToo) {
    std::string dir = fresh_dir("autoplay-fixture");
    write_fixture_data(dir);
    for (int seed = 100; seed < 104; ++seed) {
        std::string report;
        EXPECT_EQ(autoplay_in_child(dir, seed, 200, &report), 0) << "seed " << seed << ": " << report;
    }
}

TEST(Autoplay, BinaryPrintsALineAYearAndTheOutcome) {
    HeadlessRun run;
    run.dir = game_dir("autoplay-binary");
    run.options = {"--autoplay=3", "--seed=4"};
    RunResult r = run_headless(run);
    EXPECT_EQ(r.status, 0) << r.err;
    // Three yearly lines, then the outcome.
    int lines = 0;
    for (char ch : r.out) lines += ch == '\n';
    ASSERT_GE(lines, 1) << r.out;
    if (r.out.find("unified") == std::string::npos) {
        EXPECT_EQ(lines, 4) << r.out;
        EXPECT_EQ(r.out.rfind("1561 clans=", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(" largest="), std::string::npos);
        EXPECT_NE(r.out.find("\nundecided after 3 years\n"), std::string::npos) << r.out;
    }
}

// Unwatched, computer-only play leaves out the drawing that only lights pixels; asked for a
// picture of the plane, it draws everything. Nothing the game decides may depend on which:
// the same years, the same outcome, and the final screen's text the same.
TEST(Autoplay, LeavingThePixelsOutChangesNothingButThePlane) {
    std::string dir = game_dir("autoplay-unseen");
    auto play = [&](bool plane) {
        HeadlessRun run;
        run.dir = dir;
        run.options = {"--autoplay=40", "--seed=9", "--dump=" + dir + "/dump.txt"};
        if (plane) run.options.push_back("--plane=" + dir + "/plane.pbm");
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(file_exists(dir + "/plane.pbm"), plane);
        return r.out + read_file(dir + "/dump.txt");
    };
    const std::string unseen = play(false), drawn = play(true);
    EXPECT_EQ(unseen, drawn);
}

// With no dump, trace or picture asked for, nobody sees the screen at all, and computer-only
// play writes no text either: its yearly lines and its beeps are those of the same game with
// its screen dumped, and that dump holds the month's screen as drawn.
TEST(Autoplay, LeavingTheScreenOutChangesNothingItPutsOut) {
    std::string dir = game_dir("autoplay-unwatched");
    auto play = [&](bool dump) {
        HeadlessRun run;
        run.dir = dir;
        run.dump = dump;
        run.options = {"--autoplay=40", "--seed=9", "--beeps=" + dir + "/beeps.txt"};
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, 0) << r.err;
        if (dump) {
            EXPECT_NE(r.screen.find("1599"), std::string::npos) << r.screen;  // the last date header
        }
        return r.out + "--- beeps\n" + read_file(dir + "/beeps.txt");
    };
    const std::string unwatched = play(false), dumped = play(true);
    EXPECT_NE(unwatched.find("undecided after 40 years"), std::string::npos) << unwatched;
    EXPECT_EQ(unwatched, dumped);
}

// Autoplay shows no screen: a missing file must not end it silently with status 0 (the
// game's own status for a missing picture or battlefield file); the screen's message goes to
// standard error with status 1.
TEST(Autoplay, MissingDataFileFailsWithItsMessage) {
    struct Case {
        const char* file;
        const char* message;  // UTF-8, as written to standard error
    };
    const Case cases[] = {
        {"REDIZ.INI", u8"初期値ファイルを読めません"},
        {"rediz.cg2", u8"REDIZ.CG2 にエラーがあります。"},
        {"rediz.map", "REDIZ.MAP"},
    };
    for (const Case& c : cases) {
        HeadlessRun run;
        run.dir = fresh_dir("autoplay-missing");
        write_fixture_data(run.dir);
        unlink((run.dir + "/" + c.file).c_str());
        run.options = {"--autoplay=3"};
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << "\n" << r.err;
        EXPECT_EQ(r.out.find("clans="), std::string::npos) << c.file << "\n" << r.out;
    }
}

}  // namespace
