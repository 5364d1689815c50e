// Ending a test's terminal session ends every program that ran in it: one that outlives the
// hang-up is named and killed, not left behind spinning.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "tests/support/run_program.h"
#include "tests/support/shell_tools.h"

TEST(PaneTeardown, AProgramThatOutlivesTheHangUpIsNamedAndKilled) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* name;
        const char* pane;
        bool outlives;
    } cases[] = {
        {"ends on the hang-up", "sleep 600", false},
        // Ignoring the hang-up, as a program stuck in its exit would not see it either.
        {"ignores the hang-up", "trap \"\" HUP; while :; do sleep 1; done", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string socket = "rediz-teardown-" + std::to_string(getpid());
        std::string tmux = "TMUX_TMPDIR='" + test_dir() + "' tmux -u -L " + socket;
        ASSERT_EQ(run_shell(tmux + " new-session -d -s game -x 80 -y 25 'sh -c '\\''" + c.pane + "'\\'''"), 0);
        std::string pids = test_dir() + "/" + socket + ".pid";
        run_shell(tmux + " list-panes -t game -F '#{pane_pid}' > '" + pids + "'");
        int pane = std::atoi(read_file(pids).c_str());
        ASSERT_GT(pane, 0);
        std::string left = end_tmux_server(tmux);
        if (c.outlives) {
            EXPECT_NE(left.find(std::to_string(pane) + " sh -c"), std::string::npos) << left;
            EXPECT_NE(left.rfind(ONLY_LEAK_CHECKER, 0), 0u) << left;  // a real fault, not the checker's
        } else {
            EXPECT_EQ(left, "");
        }
        EXPECT_TRUE(wait_for([&] { return kill(pane, 0) != 0; }, 30)) << "pid " << pane << " still runs";
    }
}
