/*
 * Runs the real server program for tests: one long-lived child serves as the lobby, and
 * short-lived children carry out single commands against the same store. A LobbyProcess holds the
 * store's path, the port and the child's pid, which is above zero while there is a child to stop.
 * start_lobby has to succeed first, because the commands and the pid lookup work on files in or
 * beside that store. Readiness is itself found by running a command, "status", until it exits with
 * 0.
 */
#include "lobby_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "server/child_processes.h"
#include "tests/support/nats_server_process.h"
#include "tests/support/run_program.h"

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

bool wait_until(double seconds, bool (*done)(void*), void* arg) {
    double until = monotonic_seconds() + seconds;
    while (monotonic_seconds() < until) {
        if (done(arg)) return true;
        sleep_ms(50);
    }
    // One last check after the deadline, so a condition met during the final sleep still counts,
    // and a wait of 0 seconds still asks once.
    return done(arg);
}

CommandRun run_server_command(const LobbyProcess& lobby, const std::vector<std::string>& args,
                              unsigned guard_seconds) {
    CommandRun r;
    // The path goes through the store, so that directory must exist already. The names are fixed:
    // two commands run at once on one lobby would overwrite each other's output.
    std::string base = lobby.store + "/../.command";
    std::vector<std::string> argv = {REDIZ_SERVER_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--store=" + lobby.store);
    // These pointers lead into the strings of argv, which must not change until execv has used
    // them.
    std::vector<char*> c;
    for (std::string& a : argv) c.push_back(a.data());
    c.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int out = open((base + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open((base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // The alarm outlives execv, so a command that hangs is ended by SIGALRM and waitpid
        // returns. On Linux that reads as status 128 + 14 = 142.
        alarm(guard_seconds);
        execv(c[0], c.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(base + ".out");
    r.err = slurp(base + ".err");
    return r;
}

bool start_lobby(LobbyProcess* lobby, const std::string& dir, const std::string& game_program,
                 const std::vector<std::string>& extra) {
    lobby->store = dir + "/store";
    // A port pair found free may be taken by another test's server before the lobby binds it;
    // the lobby then ends at once, saying a server already answers there, and another pair is
    // tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        lobby->port = free_port_pair();
        std::vector<std::string> argv = {REDIZ_SERVER_BIN, "run", "--store=" + lobby->store,
                                         "--port=" + std::to_string(lobby->port), "--rediz=" + game_program};
        argv.insert(argv.end(), extra.begin(), extra.end());
        lobby->pid = start_child(argv, dir, {}, dir + "/lobby.log");
        if (lobby->pid <= 0) return false;
        double until = monotonic_seconds() + 15;
        bool ended = false;
        while (monotonic_seconds() < until && !ended) {
            // The file is looked for first, which spares starting a command while the lobby has
            // not yet written it.
            if (access((lobby->store + "/nats.url").c_str(), F_OK) == 0 &&
                run_server_command(*lobby, {"status"}, 5).status == 0)
                return true;
            int status;
            ended = waitpid(lobby->pid, &status, WNOHANG) == lobby->pid;
            if (!ended) sleep_ms(100);
        }
        if (!ended) return false;  // neither ready nor ended: another port would not help
        // waitpid has already reaped this child, so its pid may be given to another process and
        // must not be signalled.
        lobby->pid = -1;
    }
    return false;
}

void stop_lobby(LobbyProcess* lobby) {
    if (lobby->pid > 0) stop_child(lobby->pid, 10000);
    lobby->pid = -1;
}

LobbyProcess::~LobbyProcess() { stop_lobby(this); }

NewGame new_game(const LobbyProcess& lobby, const std::vector<std::string>& options) {
    std::vector<std::string> args = {"new"};
    args.insert(args.end(), options.begin(), options.end());
    CommandRun r = run_server_command(lobby, args);
    NewGame g;
    // The failure is recorded without ending the test, and the caller gets a game with no id and
    // no links.
    if (r.status != 0) {
        ADD_FAILURE() << "new failed: " << r.err;
        return g;
    }
    std::istringstream in(r.out);
    std::getline(in, g.id);
    std::string line;
    while (std::getline(in, line)) g.links.push_back(line);
    return g;
}

// Gives 0 when the file is missing or empty. Check for that before signalling, as kill takes 0 to
// mean the caller's own process group.
pid_t lobby_nats_pid(const LobbyProcess& lobby) {
    return static_cast<pid_t>(std::atol(slurp(lobby.store + "/nats.pid").c_str()));
}
