// The terminal is given back in its normal mode however the game on the terminal host ends:
// the quit command, ESC at the title, the signals that end it, a hang-up and a crash. Each
// way is run in its own tmux session; the shell there records the terminal modes before and
// after the game and its exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/shell_tools.h"

namespace {

struct Session {
    std::string socket;
    explicit Session(const std::string& name) : socket("rediz-restore-" + name + "-" + std::to_string(getpid())) {}
    std::string cmd(const std::string& args) const { return "TMUX_TMPDIR='" + test_dir() + "' tmux -u -L " + socket + " " + args; }
    std::string capture() const {
        std::string path = test_dir() + "/" + socket + ".pane";
        run_shell(cmd("capture-pane -p -t game > " + path));
        return read_file(path);
    }
    ~Session() { expect_ended(end_tmux_server(cmd(""))); }
};

TEST(TerminalRestore, EveryWayOutGivesTheTerminalBack) {
    if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    struct Way {
        const char* name;
        const char* env;   // before the program on its command line
        const char* keys;  // tmux send-keys arguments, after the title is shown; "menu" waits
                           // for the turn menu, however long the month's events before it take
        const char* signal;  // sent to the game, after the keys
        const char* status;  // what the shell saw
    } ways[] = {
        {"quit command", "", "1 1 2 1 Enter 1 menu 7 1 1", "", "0"},
        {"esc at the title", "", "Escape", "", "0"},
        {"ctrl-c", "", "C-c", "", "130"},
        {"sigint", "", "", "INT", "130"},
        {"sigterm", "", "", "TERM", "143"},
        {"sighup", "", "", "HUP", "0"},
        {"crash", "REDIZ_TEST_CRASH=1 ", "", "", "139"},
    };
    int n = 0;
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        std::string dir = fresh_dir("restore");
        write_fixture_data(dir);
        Session s(std::to_string(n++));
        // The shell outlives a Ctrl-C typed at the game (a trapped signal is not ignored by the game).
        std::string script = "trap true INT; cd '" + dir + "' && stty -g > stty.before; " + w.env + "'" + std::string(REDIZ_BIN) +
                             "' --host=tty --seed=5 2> err.txt; echo \\$? > status; stty -g > stty.after; "
                             "stty -a > stty.all; sleep 60";
        ASSERT_EQ(run_shell(s.cmd("new-session -d -s game -x 100 -y 30 \"" + script + "\"")), 0) << s.cmd("");
        bool crashing = std::string(w.env).find("CRASH") != std::string::npos;
        if (!crashing) {
            ASSERT_TRUE(wait_for([&] { return s.capture().find("fast=1") != std::string::npos; })) << s.capture();
        }
        if (*w.keys) {
            // One key at a time: each answer is read after the screen it answers.
            std::string keys = w.keys;
            size_t at = 0;
            while (at < keys.size()) {
                size_t sp = keys.find(' ', at);
                std::string key = keys.substr(at, sp == std::string::npos ? std::string::npos : sp - at);
                if (key == "menu") {
                    ASSERT_TRUE(wait_for([&] { return s.capture().find("(8)") != std::string::npos; })) << s.capture();
                } else {
                    run_shell(s.cmd("send-keys -t game " + key));
                    usleep(150 * 1000);
                }
                at = sp == std::string::npos ? keys.size() : sp + 1;
            }
        }
        if (*w.signal) {
            std::string pids = dir + "/pids";
            run_shell(s.cmd("list-panes -t game -F '#{pane_pid}' > '" + pids + "'"));
            std::string shell = trimmed(read_file(pids));
            ASSERT_FALSE(shell.empty());
            ASSERT_EQ(run_shell(std::string("kill -") + w.signal + " $(pgrep -P " + shell + ")"), 0);
        }
        ASSERT_TRUE(wait_for([&] { return file_exists(dir + "/stty.all"); })) << s.capture();
        EXPECT_EQ(trimmed(read_file(dir + "/status")), w.status) << read_file(dir + "/err.txt");
        EXPECT_EQ(read_file(dir + "/stty.after"), read_file(dir + "/stty.before")) << "terminal modes not restored";
        std::string modes = read_file(dir + "/stty.all");
        EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
        EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
    }
}

}  // namespace
