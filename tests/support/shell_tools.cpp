/*
 * Runs shell commands to completion and polls for conditions that other processes bring about in
 * their own time.
 */
#include "tests/support/shell_tools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

int run_shell(const std::string& cmd) {
    int r = std::system(cmd.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

bool have_program(const char* name) {
    std::string cmd = std::string("command -v ") + name + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// done() is asked before the first sleep, so a condition already met costs no wait; 150 tenths
// sleep about 15 seconds.
bool wait_for(const std::function<bool()>& done, int tenths) {
    for (int i = 0; i < tenths; ++i) {
        if (done()) return true;
        usleep(100 * 1000);
    }
    return false;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}
