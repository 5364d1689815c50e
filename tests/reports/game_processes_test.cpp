// The games' processes of a report: they go with the report, however it ends.
#include <gtest/gtest.h>
#include <errno.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "reports/game_processes.h"
#include "tests/support/run_program.h"

namespace {

// A report killed: its games' processes end with it, none left as an orphan (a game that
// never reaches the end of a month writes nothing, so no broken pipe would end it). The report
// runs under a helper that takes in the orphans of its children, so that a game left over is
// seen (and then ended by its process group).
TEST(GameProcesses, TheGamesEndWhenTheirReportIsKilled) {
    pid_t helper = fork();
    if (helper == 0) {
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) _exit(10);
        pid_t report = fork();
        if (report == 0) {
            setpgid(0, 0);
            run_game_processes(
                3, 3, 4, [](int, int) { for (;;) pause(); }, [](int, const void*) {}, [](int, bool) {});
            _exit(0);
        }
        setpgid(report, report);
        // Until the report has its games going.
        std::string children_file =
            "/proc/" + std::to_string(report) + "/task/" + std::to_string(report) + "/children";
        for (int i = 0; i < 500; ++i) {
            std::string children = read_file(children_file);
            if (std::count(children.begin(), children.end(), ' ') == 3) break;
            usleep(10000);
        }
        kill(report, SIGKILL);
        waitpid(report, nullptr, 0);
        for (int i = 0; i < 500; ++i) {  // five seconds for the orphans to end
            pid_t pid = waitpid(-1, nullptr, WNOHANG);
            if (pid < 0 && errno == ECHILD) _exit(0);
            if (pid == 0) usleep(10000);
        }
        kill(-report, SIGKILL);
        while (waitpid(-1, nullptr, 0) > 0) {
        }
        _exit(1);
    }
    int status = 0;
    waitpid(helper, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 10) << "cannot take in orphans here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "games went on after their report was killed";
}

}  // namespace
