/*
 * Runs shell commands for the tests and takes a tmux server down together with the programs in its
 * panes. What it knows of processes it reads from /proc anew at each question. end_tmux_server
 * collects the pane pids, widens them to whole process trees, kills the server, polls until the
 * trees have ended and kills what remains. The text it returns goes to expect_ended, which tells
 * by its prefix whether the test fails or only warns.
 */
#include "tests/support/shell_tools.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

int run_shell(const std::string& cmd) {
    int r = std::system(cmd.c_str());
    // system() gives a wait status, not an exit code: a command that ends with exit 3 comes back
    // as 768 and is unpacked to 3.
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

bool have_program(const char* name) {
    std::string cmd = std::string("command -v ") + name + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

bool wait_for(const std::function<bool()>& done, int tenths) {
    // done() is asked before the first sleep, so a condition already met costs no wait.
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

namespace {

// Counted in the tenths of wait_for, so about 5 seconds.
constexpr int END_WAIT_TENTHS = 50;

std::string proc_text(int pid, const char* what) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + what, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The parent and the state of every process, from its stat line (the name may hold blanks).
struct ProcessInfo {
    int ppid = 0;
    char state = '?';
};
std::map<int, ProcessInfo> all_processes() {
    std::map<int, ProcessInfo> out;
    DIR* d = opendir("/proc");
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        // atoi gives 0 for entries that are not processes, such as "self" or "meminfo".
        int pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        std::string stat = proc_text(pid, "stat");
        // In "123 (a b) S 1 ..." the last ')' ends the name even when the name holds brackets; the
        // state stands two places after it, the parent's pid four.
        size_t close = stat.rfind(')');
        // A process that ended since readdir gives an empty text and is left out here.
        if (close == std::string::npos || close + 4 > stat.size()) continue;
        ProcessInfo info;
        info.state = stat[close + 2];
        info.ppid = std::atoi(stat.c_str() + close + 4);
        out[pid] = info;
    }
    closedir(d);
    return out;
}

// The processes and everything under them.
std::vector<int> with_descendants(std::vector<int> roots) {
    std::map<int, ProcessInfo> procs = all_processes();
    // The list grows while it is walked, so children of children are found too; the index stays
    // valid when push_back moves the storage.
    for (size_t i = 0; i < roots.size(); ++i)
        for (const auto& [pid, info] : procs)
            if (info.ppid == roots[i]) roots.push_back(pid);
    return roots;
}

// Gone, or a zombie that only waits for its parent.
bool ended(int pid) {
    // Signal 0 sends nothing and only tests for the process.
    if (kill(pid, 0) != 0) return true;
    std::map<int, ProcessInfo> procs = all_processes();
    auto it = procs.find(pid);
    return it == procs.end() || it->second.state == 'Z';
}

int tracer_of(int pid) {
    std::string status = proc_text(pid, "status");
    size_t at = status.find("TracerPid:");
    // 10 is the length of "TracerPid:"; atoi skips the tab after it. 0 means no tracer.
    return at == std::string::npos ? 0 : std::atoi(status.c_str() + at + 10);
}

std::string command_line(int pid) {
    std::string cmd = proc_text(pid, "cmdline");
    for (char& c : cmd)
        if (c == '\0') c = ' ';
    return trimmed(cmd);
}

}  // namespace

const char* const ONLY_LEAK_CHECKER = "left in the leak checker's scan: ";

std::string end_tmux_server(const std::string& tmux) {
    std::string pids_file = "/tmp/rediz-panes-" + std::to_string(getpid()) + ".txt";
    run_shell(tmux + " list-panes -a -F '#{pane_pid}' > '" + pids_file + "' 2> /dev/null");
    std::vector<int> panes;
    {
        std::ifstream in(pids_file);
        for (int pid; in >> pid;) panes.push_back(pid);
    }
    std::remove(pids_file.c_str());
    // Taken before kill-server: once a parent has ended, its children get another parent and could
    // not be found from the panes.
    std::vector<int> tree = with_descendants(panes);
    run_shell(tmux + " kill-server > /dev/null 2>&1");
    wait_for([&] {
        for (int pid : tree)
            if (!ended(pid)) return false;
        return true;
    }, END_WAIT_TENTHS);
    std::string left;
    bool only_checker = true;
    for (int pid : tree) {
        if (ended(pid)) continue;
        // A process stopped by a tracer that is its own child is the leak checker's scan.
        int tracer = tracer_of(pid);
        std::map<int, ProcessInfo> procs = all_processes();
        bool checker = tracer > 0 && procs.count(tracer) && procs[tracer].ppid == pid;
        if (!checker) only_checker = false;
        left += std::to_string(pid) + " " + command_line(pid) + (checker ? " (in the leak checker's scan)" : "") + "\n";
        // The tree is read again, so that children started since the first reading, a tracer among
        // them, go too.
        for (int p : with_descendants({pid})) kill(p, SIGKILL);
    }
    if (left.empty()) return left;
    return (only_checker ? ONLY_LEAK_CHECKER : "left running after the terminal hung up: ") + left;
}

void expect_ended(const std::string& left) {
    if (left.empty()) return;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    if (left.rfind(ONLY_LEAK_CHECKER, 0) == 0) {
        std::fprintf(stderr, "warning: killed a program %s", left.c_str());
        return;
    }
    ADD_FAILURE() << "the terminal hanging up did not end every program; killed them: " << left;
}
