/*
 * Runs other programs as children through fork and exec, and follows them by process id until
 * waitpid collects them. An id from start_child goes either to stop_child, which ends and collects
 * that one child, or is given back by reap_child, which takes whichever child has ended. No table
 * of children is kept here, so the caller must remember its ids and drop them once collected.
 */
#include "server/child_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

double monotonic_seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void sleep_ms(int ms) {
    timespec ts = {ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep writes the time left back into ts, so a signal does not cut the sleep short: the
    // loop goes on with the rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// A folder that cannot be entered or a program that cannot be run does not give -1: the parent
// already has a pid by then, and the child ends with status 126 or 127.
pid_t start_child(const std::vector<std::string>& argv, const std::string& dir,
                  const std::vector<std::string>& env_add, const std::string& log) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid != 0) return pid;  // the parent, or -1
    // The child: its own process group, so that a terminal's ^C reaches the lobby, which
    // then stops its children in order.
    setpgid(0, 0);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    if (!log.empty()) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
    }
    int null_in = open("/dev/null", O_RDONLY);
    if (null_in >= 0) dup2(null_in, 0);
    for (const std::string& e : env_add) putenv(const_cast<char*>(e.c_str()));
    // An ignored SIGPIPE would survive exec, and the lobby ignores it; the child gets the default
    // back.
    signal(SIGPIPE, SIG_DFL);
    execvp(args[0], args.data());
    _exit(127);
}

void stop_child(pid_t pid, int grace_ms) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    double until = monotonic_seconds() + grace_ms / 1000.0;
    int status;
    while (monotonic_seconds() < until) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD)) return;
        sleep_ms(20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

pid_t reap_child(int* status) {
    pid_t r = waitpid(-1, status, WNOHANG);
    return r > 0 ? r : 0;
}

bool child_running(pid_t pid) { return pid > 0 && kill(pid, 0) == 0; }

std::string own_program_dir() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = 0;
    std::string p = path;
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "" : p.substr(0, slash);
}
