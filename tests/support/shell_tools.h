// What the tests of the real hosts share: running a shell command, finding a program, and
// waiting for something that another process does.
#pragma once
#include <functional>
#include <string>

// The command's exit status, -1 when it did not exit.
int run_shell(const std::string& cmd);
bool have_program(const char* name);
// Asks done() every tenth of a second, `tenths` times at most; true once it says so.
bool wait_for(const std::function<bool()>& done, int tenths = 150);
// The text without its trailing line ends and blanks.
std::string trimmed(std::string s);

// Ends a tmux server (`tmux` is the command up to its subcommand) and the programs of its
// panes. Their process trees are noted first; after kill-server each is given a few seconds
// to end on the hang-up, and what is left is killed, so that no test leaves a process behind.
// Returns what had to be killed, "" when everything ended. A program left stopped in the leak
// checker's own exit-time scan is named as such: the hang-up's SIGCONT can cancel the stop
// that scan waits for, which is the checker's race, not the program's.
std::string end_tmux_server(const std::string& tmux);
// The report for a test: a failure when a program outlived its terminal, a note when only the
// leak checker's scan was caught.
void expect_ended(const std::string& left);
// The text starts with this when only leak checkers' scans had to be killed.
extern const char* const ONLY_LEAK_CHECKER;
