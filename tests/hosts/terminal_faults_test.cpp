// The terminal host against what a real terminal does to a program: a stop and a continue
// from the shell, a reader that stops draining, an end on an error message, and a terminal
// smaller than the screen. The shell's job control runs in tmux; the byte-level cases run
// the game on a pseudo-terminal of the test's own.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/shell_tools.h"

namespace {


struct Tmux {
    std::string socket;
    explicit Tmux(const std::string& name) : socket("rediz-faults-" + name + "-" + std::to_string(getpid())) {}
    std::string cmd(const std::string& args) const { return "TMUX_TMPDIR='" + test_dir() + "' tmux -u -L " + socket + " " + args; }
    std::string capture() const {
        std::string path = test_dir() + "/" + socket + ".pane";
        run_shell(cmd("capture-pane -p -t game > " + path));
        return read_file(path);
    }
    bool shows(const std::string& text) const {
        return wait_for([&] { return capture().find(text) != std::string::npos; });
    }
    void keys(const std::string& k) const { run_shell(cmd("send-keys -t game " + k)); }
    // The pid of the pane shell's one child, the program.
    std::string program_pid(const std::string& dir) const {
        std::string pids = dir + "/pids";
        run_shell(cmd("list-panes -t game -F '#{pane_pid}' > '" + pids + "'"));
        std::string shell = trimmed(read_file(pids));
        run_shell("pgrep -P " + shell + " > '" + pids + "'");
        return trimmed(read_file(pids));
    }
    ~Tmux() { expect_ended(end_tmux_server(cmd(""))); }
};

// Every word of the headless screen's text stands in the pane (which adds the pictures).
::testing::AssertionResult pane_has_words_of(const std::string& pane, const std::string& dump) {
    std::istringstream in(dump);
    std::string word;
    while (in >> word)
        if (pane.find(word) == std::string::npos)
            return ::testing::AssertionFailure() << "'" << word << "' missing from the pane:\n" << pane;
    return ::testing::AssertionSuccess();
}

TEST(TerminalFaults, StopAndContinueGiveTheTerminalBackAndTakeItAgain) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    std::string dir = fresh_dir("terminal_stop");
    write_fixture_data(dir);
    HeadlessRun title;
    title.dir = dir;
    title.options = {"--seed=5"};
    RunResult at_title = run_headless(title);
    ASSERT_EQ(at_title.status, 3) << at_title.err;

    // TSTP is seen by the program; STOP is not, and only the continue tells it to take the
    // terminal again, after the shell has set its own modes and written on its screen. C-z is
    // the suspend key typed, which raw mode hands to the program as a byte.
    for (const char* sig : {"TSTP", "STOP", "C-z"}) {
        SCOPED_TRACE(sig);
        Tmux t(sig);
        ASSERT_EQ(run_shell(t.cmd("new-session -d -s game -x 100 -y 30 'bash --norc --noprofile -i'")), 0);
        t.keys("\"PS1='$ '; cd '" + dir + "' && '" + std::string(REDIZ_BIN) + "' --host=tty --seed=5 2> err.txt\" Enter");
        ASSERT_TRUE(t.shows("fast=1")) << t.capture();
        std::string pid = t.program_pid(dir);
        ASSERT_FALSE(pid.empty());
        if (std::string(sig) == "C-z") t.keys("C-z");
        else ASSERT_EQ(run_shell(std::string("kill -") + sig + " " + pid), 0);
        ASSERT_TRUE(t.shows("Stopped")) << t.capture();
        if (std::string(sig) != "STOP") {
            // Given back: the shell's own screen, and a shell that echoes what is typed.
            EXPECT_EQ(t.capture().find("fast=1"), std::string::npos) << t.capture();
            t.keys("'echo typed' Enter");
            EXPECT_TRUE(t.shows("\ntyped\n")) << t.capture();  // the command's output line
        }
        t.keys("fg Enter");
        // The whole screen again, the job message gone from it.
        EXPECT_TRUE(wait_for([&] {
            std::string pane = t.capture();
            return pane.find("Stopped") == std::string::npos && pane_has_words_of(pane, at_title.screen);
        })) << t.capture();
        EXPECT_NE(t.capture().find("\xe2\xa0"), std::string::npos) << "the picture is not drawn again";
        // One key, no Enter: raw input again.
        t.keys("1");
        EXPECT_TRUE(t.shows(u8"保守的=1")) << t.capture();
        t.keys("Escape");
        EXPECT_TRUE(t.shows("$ ")) << t.capture();
    }
}

// The game on a pseudo-terminal the test holds, reading what it writes only when asked to.
struct PtyGame {
    pid_t pid = -1;
    int master = -1;
    std::string seen;

    bool start(const std::string& dir, int cols, int rows, const std::vector<std::string>& args) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        pid = forkpty(&master, nullptr, nullptr, &ws);
        if (pid < 0) return false;
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(127);
            FILE* err = std::freopen("err.txt", "w", stderr);
            (void)err;
            setenv("TERM", "xterm", 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            std::vector<char*> argv;
            std::string bin = REDIZ_BIN;
            argv.push_back(bin.data());
            std::vector<std::string> copy = args;
            for (std::string& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
        return true;
    }
    // Reads for up to ms milliseconds, or until `want` has been written.
    bool read_until(const std::string& want, int ms) {
        for (int waited = 0; waited <= ms; waited += 20) {
            if (seen.find(want) != std::string::npos) return true;
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buf[65536];
                ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) seen.append(buf, static_cast<size_t>(n));
                else if (n < 0) return seen.find(want) != std::string::npos;
            }
        }
        return seen.find(want) != std::string::npos;
    }
    void resize(int cols, int rows) const {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ioctl(master, TIOCSWINSZ, &ws);
    }
    // The wait status once the program has ended within ms, or -1.
    int ended_within(int ms) {
        for (int waited = 0; waited <= ms; waited += 20) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            usleep(20 * 1000);
        }
        return -1;
    }
    ~PtyGame() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (master >= 0) close(master);
    }
};

// Whether the process waits inside a write (its current system call, as Linux shows it).
bool blocked_in_write(pid_t pid) {
    std::string call = read_file("/proc/" + std::to_string(pid) + "/syscall");
    return call.rfind(std::to_string(SYS_write) + " ", 0) == 0;
}

TEST(TerminalFaults, TerminationEndsTheGameOnAStalledTerminal) {
    std::string dir = fresh_dir("terminal_stalled");
    // The shipped title picture, drawn on many cells, fills the terminal fastest.
    if (!copy_game_data(dir)) write_fixture_data(dir);
    PtyGame g;
    ASSERT_TRUE(g.start(dir, 100, 30, {"--host=tty", "--seed=5"}));
    ASSERT_TRUE(g.read_until("fast=1", 10000)) << read_file(dir + "/err.txt");
    // Nobody reads any more, and every resize makes the game draw the whole screen again:
    // the terminal fills up and the game's writing waits.
    bool stalled = false;
    for (int i = 0, more = 60; i < 1000 && more > 0; ++i) {
        g.resize(100 + i % 2, 30);
        usleep(10 * 1000);
        if (blocked_in_write(g.pid)) stalled = true;
        if (stalled) --more;  // and some more, whose redrawing piles up behind
    }
    ASSERT_TRUE(stalled) << "the game's writing should wait on the full terminal";
    usleep(200 * 1000);
    ASSERT_TRUE(blocked_in_write(g.pid));
    kill(g.pid, SIGTERM);
    int status = g.ended_within(3000);
    ASSERT_NE(status, -1) << "SIGTERM did not end the game while its terminal was stalled";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    termios modes{};
    ASSERT_EQ(tcgetattr(g.master, &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ICANON) << "terminal modes not given back";
    EXPECT_TRUE(modes.c_lflag & ECHO) << "terminal modes not given back";
}

TEST(TerminalFaults, ASmallTerminalIsAskedToGrowFirst) {
    const std::string request = "\x1b[8;25;80t";
    const std::string refusal = u8"画面が狭すぎます";
    struct Case {
        const char* name;
        int cols, rows;
        bool grows;          // the terminal does what it is asked
        bool asked;          // the request is sent
        bool refused;        // the message that it is too small stays
    } cases[] = {
        {"80 x 24 that grows", 80, 24, true, true, false},
        {"80 x 24 that stays", 80, 24, false, true, true},
        {"big enough", 100, 30, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("terminal_small");
        write_fixture_data(dir);
        PtyGame g;
        ASSERT_TRUE(g.start(dir, c.cols, c.rows, {"--host=tty", "--seed=5"}));
        if (c.asked) {
            ASSERT_TRUE(g.read_until(request, 10000)) << read_file(dir + "/err.txt");
            if (c.grows) g.resize(80, 25);
        }
        g.read_until(c.refused ? refusal : "fast=1", 10000);
        EXPECT_EQ(g.seen.find(request) != std::string::npos, c.asked);
        EXPECT_EQ(g.seen.find(refusal) != std::string::npos, c.refused);
        // Every line of it in the session's language, the size it needs too.
        EXPECT_EQ(g.seen.find(u8"必要 80 x 25") != std::string::npos, c.refused);
        EXPECT_EQ(g.seen.find("fast=1") != std::string::npos, !c.refused);
        // A request comes before the first screen, never after it.
        if (c.asked && !c.refused) {
            EXPECT_LT(g.seen.find(request), g.seen.find("fast=1"));
        }
    }
}

TEST(TerminalFaults, AnEndOnAMessageLeavesItOnTheTerminal) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* name;
        const char* program;
        const char* remove;  // a data file taken away first
        const char* args;
        const char* keys;    // typed at the first screen
        const char* status;
        const char* left;    // text left on the terminal, or "" for a screen not left
    } cases[] = {
        {"missing scenario", REDIZ_BIN, "", "nosuch.ini", "", "1", u8"初期値ファイルを読めません"},
        {"broken scenario", REDIZ_BIN, "", "rediz.map", "", "1", u8"初期値ファイルを読めません"},
        {"missing pictures", REDIZ_BIN, "rediz.cg2", "", "", "0", u8"REDIZ.CG2 にエラーがあります"},
        {"missing battlefields", REDIZ_BIN, "rediz.map", "", "", "0", u8"REDIZ.MAP が見つかりません"},
        {"editor, missing scenario", REDIZ_EDIT_BIN, "", "nosuch.ini", "", "1", u8"ファイルを読めません"},
        // The player's own quit leaves the shell's screen as it was.
        {"esc at the title", REDIZ_BIN, "", "", "Escape", "0", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("terminal_message");
        write_fixture_data(dir);
        if (*c.remove) std::remove((dir + "/" + c.remove).c_str());
        Tmux t("msg" + std::to_string(n++));
        std::string script = "cd '" + dir + "' && echo before; '" + std::string(c.program) + "' --host=tty --seed=5 " +
                             c.args + " 2> err.txt; echo \\$? > status; echo after; sleep 60";
        ASSERT_EQ(run_shell(t.cmd("new-session -d -s game -x 100 -y 30 \"" + script + "\"")), 0);
        if (*c.keys) {
            ASSERT_TRUE(t.shows("fast=1")) << t.capture();
            t.keys(c.keys);
        }
        ASSERT_TRUE(t.shows("after")) << t.capture();
        EXPECT_EQ(trimmed(read_file(dir + "/status")), c.status) << read_file(dir + "/err.txt");
        std::string pane = t.capture();
        if (*c.left) {
            size_t at = pane.find(c.left);
            ASSERT_NE(at, std::string::npos) << pane;
            EXPECT_LT(pane.find("before"), at) << "the message belongs on the normal screen:\n" << pane;
            EXPECT_LT(at, pane.find("after")) << pane;
        } else {
            EXPECT_EQ(pane.find("fast=1"), std::string::npos) << pane;
            EXPECT_EQ(trimmed(pane), "before\nafter") << pane;
        }
    }
}

}  // namespace
