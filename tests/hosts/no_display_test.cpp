// Where no display answers, the window host is not had: --host=window says so and ends,
// and the automatic choice goes on to the terminal, with no display at all and with a
// display name that nothing answers (an ssh session whose forwarding is gone). A window
// that is had keeps a message a program ends on until a key or a close.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/shell_tools.h"

namespace {

int run_shell(const std::string& cmd) {
    int r = std::system(cmd.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

struct Environment {
    const char* name;
    const char* env;  // env(1) arguments
} environments[] = {
    {"no display", "-u DISPLAY -u WAYLAND_DISPLAY"},
    // A display number far above those test servers take, which nothing answers.
    {"stale display", "-u WAYLAND_DISPLAY DISPLAY=:379"},
};

TEST(NoDisplay, AskedForAWindowTheProgramSaysSoAndEnds) {
    for (const char* program : {REDIZ_BIN, REDIZ_EDIT_BIN}) {
        for (const Environment& e : environments) {
            SCOPED_TRACE(std::string(program) + ", " + e.name);
            std::string dir = fresh_dir("no_display");
            write_fixture_data(dir);
            std::string cmd = "cd '" + dir + "' && env -u SDL_VIDEODRIVER " + e.env + " timeout 20 '" + program +
                              "' --host=window < /dev/null > out.txt 2> err.txt";
            EXPECT_EQ(run_shell(cmd), 2) << read_file(dir + "/err.txt");
            EXPECT_NE(read_file(dir + "/err.txt").find("--host=tty"), std::string::npos) << read_file(dir + "/err.txt");
        }
    }
}

bool have_program(const char* name) {
    std::string cmd = std::string("command -v ") + name + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

TEST(NoDisplay, TheAutomaticChoiceGoesOnToTheTerminal) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    int n = 0;
    for (const Environment& e : environments) {
        SCOPED_TRACE(e.name);
        std::string dir = fresh_dir("no_display_auto");
        write_fixture_data(dir);
        std::string socket = "rediz-nodisplay-" + std::to_string(n++) + "-" + std::to_string(getpid());
        std::string tmux = "TMUX_TMPDIR='" + test_dir() + "' tmux -u -L " + socket + " ";
        std::string script = "cd '" + dir + "' && env -u SDL_VIDEODRIVER " + std::string(e.env) + " '" +
                             std::string(REDIZ_BIN) + "' --seed=5 2> err.txt; echo \\$? > status; sleep 60";
        ASSERT_EQ(run_shell(tmux + "new-session -d -s game -x 100 -y 30 \"" + script + "\""), 0);
        std::string pane;
        for (int i = 0; i < 150 && pane.find("fast=1") == std::string::npos; ++i) {
            usleep(100 * 1000);
            run_shell(tmux + "capture-pane -p -t game > '" + dir + "/pane'");
            pane = read_file(dir + "/pane");
        }
        EXPECT_NE(pane.find("fast=1"), std::string::npos) << pane << read_file(dir + "/err.txt");
        run_shell(tmux + "send-keys -t game Escape");
        for (int i = 0; i < 100 && !file_exists(dir + "/status"); ++i) usleep(100 * 1000);
        EXPECT_EQ(read_file(dir + "/status"), "0\n") << read_file(dir + "/err.txt");
        expect_ended(end_tmux_server(tmux));
    }
}

TEST(WindowHost, AMessageAtTheEndStaysUntilTheWindowIsClosed) {
    if (!have_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::string dir = fresh_dir("window_message");
    write_fixture_data(dir);
    std::remove((dir + "/rediz.cg2").c_str());
    // Two seconds after the start-up has failed, the window is still there; a close (SDL
    // takes SIGTERM as one) then ends the program with its own status.
    std::string cmd = "cd '" + dir + "' && SDL_VIDEODRIVER=x11 timeout 60 xvfb-run -a -s '-screen 0 1280x800x24' sh -c '\"" +
                      std::string(REDIZ_BIN) + "\" --host=window --seed=3 & p=$!; sleep 2; "
                      "kill -0 $p && echo still-open > open.txt; kill -TERM $p; wait $p; echo $? > status' > window.out 2>&1";
    ASSERT_EQ(run_shell(cmd), 0) << read_file(dir + "/window.out");
    EXPECT_EQ(read_file(dir + "/open.txt"), "still-open\n") << read_file(dir + "/window.out");
    EXPECT_EQ(read_file(dir + "/status"), "0\n") << read_file(dir + "/window.out");
}

}  // namespace
