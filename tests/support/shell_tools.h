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
