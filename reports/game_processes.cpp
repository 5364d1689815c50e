/*
 * Keeps up to `parallel` forked children going and serves their pipes from one thread with poll.
 * The loop in run_game_processes alternates two phases: it fills free places with new children,
 * then waits until some pipe has something and gathers bytes for that child until a whole message
 * can go to the callback. End of file on a pipe is the sign that a child is done; it is then
 * waited for, and its place goes to the next job.
 */
#include "reports/game_processes.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

int machine_cores() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : static_cast<int>(n);
}

namespace {

struct Running {
    pid_t pid;
    int fd;
    int job;
    size_t have;  // bytes of the message being read
    std::vector<unsigned char> part;
};

// In a game's process: it ends when the caller's process does, however that ends (killed
// included), instead of playing on as an orphan that nobody reads.
void end_with_parent(pid_t parent) {
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (getppid() != parent) std::_Exit(1);  // it ended before the line above took hold
}

}  // namespace

bool run_game_processes(int count, int parallel, size_t message_size, void (*start)(int job, int fd),
                        void (*message)(int job, const void* bytes), void (*finished)(int job, bool ok)) {
    // POSIX keeps a pipe write of up to PIPE_BUF bytes in one piece; a size of 0 could never
    // complete a message.
    if (message_size == 0 || message_size > PIPE_BUF) return false;
    if (parallel < 1) parallel = 1;
    std::vector<Running> running;
    std::vector<pollfd> watched;
    const pid_t parent = getpid();
    int next = 0;
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < parallel) {
            int fds[2];
            // A child inherits unwritten stdio buffers, so text left in them here could be printed
            // twice.
            std::fflush(stdout);
            std::fflush(stderr);
            if (pipe(fds) != 0) break;
            pid_t pid = fork();
            if (pid == 0) {
                end_with_parent(parent);
                close(fds[0]);
                // The pipes of the other games are theirs; a game keeps only its own.
                for (const Running& r : running) close(r.fd);
                start(next, fds[1]);
                std::_Exit(1);
            }
            // While the caller held this end open, read would never report end of file and the job
            // would never finish.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                break;
            }
            running.push_back(Running{pid, fds[0], next++, 0, std::vector<unsigned char>(message_size)});
        }
        // A failed pipe or fork leaves next as it was, so the job is tried again while other games
        // still run.
        if (running.empty()) {
            std::fprintf(stderr, "cannot start a game's process\n");
            return false;
        }
        watched.clear();
        for (const Running& r : running) watched.push_back(pollfd{r.fd, POLLIN, 0});
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Going downwards, the element moved into place k has already been served, and watched
        // still matches the lower places.
        for (size_t k = running.size(); k-- > 0;) {
            if (watched[k].revents == 0) continue;
            Running& r = running[k];
            ssize_t got = read(r.fd, r.part.data() + r.have, message_size - r.have);
            if (got < 0 && errno == EINTR) continue;
            if (got > 0) {
                r.have += static_cast<size_t>(got);
                if (r.have == message_size) {
                    message(r.job, r.part.data());
                    r.have = 0;
                }
                continue;
            }
            close(r.fd);
            int status = 0;
            while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
            }
            finished(r.job, WIFEXITED(status) && WEXITSTATUS(status) == 0);
            running[k] = std::move(running.back());
            running.pop_back();
        }
    }
    return true;
}
