/*
 * Runs nats-server as a child process whose pid, port and file paths live in a NatsServerProcess.
 * Starting writes the configuration and launches the server; restarting launches it again from the
 * stored paths. A pid above 0 means there is a child still to be ended, and stopping, killing and
 * the destructor rely on that.
 */
#include "nats_server_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace {

// Seconds on the monotonic clock (<chrono> does not build with the programs' character set).
double now_seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Whether a socket on loopback's port can be bound (free) or connects (a server listens).
bool on_loopback(int port, bool by_connecting) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const sockaddr* a = reinterpret_cast<sockaddr*>(&addr);
    bool ok = (by_connecting ? connect(fd, a, sizeof addr) : bind(fd, a, sizeof addr)) == 0;
    close(fd);
    return ok;
}

bool port_free(int port) { return on_loopback(port, false); }

// Polls every 20 ms instead of blocking, so a child that does not end costs at most about the
// given seconds. An error from waitpid also counts as gone, since there is then no child left to
// wait for.
bool reap(pid_t pid, int seconds) {
    double until = now_seconds() + seconds;
    while (now_seconds() < until) {
        int status;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || r < 0) return true;
        usleep(20 * 1000);
    }
    return false;
}

bool launch(NatsServerProcess* server) {
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        execlp("nats-server", "nats-server", "-c", server->config.c_str(), "-l", server->log.c_str(),
               static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    server->pid = pid;
    double until = now_seconds() + 10;
    while (now_seconds() < until) {
        if (port_accepts(server->port)) return true;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // The child has been collected, so its pid may be reused and must not be signalled
            // later. After a timeout the pid stays set instead, which lets stop_nats_server() end
            // the slow server.
            server->pid = -1;
            return false;
        }
        usleep(20 * 1000);
    }
    return false;
}

}  // namespace

bool port_accepts(int port) { return on_loopback(port, true); }

int free_port_pair() {
    std::mt19937 pick(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(std::random_device{}()));
    for (int tries = 0; tries < 200; ++tries) {
        // The highest pair is 59998 and 59999. Even first ports mean that two different pairs
        // never share a port.
        int port = 20000 + static_cast<int>(pick() % 20000) * 2;  // even, below 60000
        if (port_free(port) && port_free(port + 1)) return port;
    }
    return 0;
}

bool nats_server_available() { return std::system("nats-server --version >/dev/null 2>&1") == 0; }

bool start_nats_server(NatsServerProcess* server, const std::string& dir, const std::string& body, int port) {
    server->dir = dir;
    server->port = port ? port : free_port_pair();
    if (!server->port) return false;
    server->config = dir + "/nats.conf";
    server->log = dir + "/nats.log";
    std::ofstream conf(server->config);
    conf << "listen: 127.0.0.1:" << server->port << "\n"
         << "websocket { listen: \"127.0.0.1:" << server->port + 1 << "\"\n  no_tls: true }\n"
         << "jetstream { store_dir: \"" << dir << "/jetstream\" }\n"
         << body << "\n";
    // The server reads this file as it starts, so the buffered text must be on disk before
    // launch().
    conf.close();
    return launch(server);
}

// The old process must have been stopped or killed first, because launch() overwrites the pid.
bool restart_nats_server(NatsServerProcess* server) { return launch(server); }

void stop_nats_server(NatsServerProcess* server) {
    // kill() with pid -1 would signal every process the user may signal, and 0 the test's own
    // process group. This check also makes a second stop harmless.
    if (server->pid <= 0) return;
    kill(server->pid, SIGTERM);
    if (!reap(server->pid, 5)) {
        kill(server->pid, SIGKILL);
        reap(server->pid, 5);
    }
    server->pid = -1;
}

void kill_nats_server(NatsServerProcess* server) {
    if (server->pid <= 0) return;
    kill(server->pid, SIGKILL);
    reap(server->pid, 5);
    server->pid = -1;
}

// A copy of the struct would hold the same pid and stop the server when it goes, so pass it by
// pointer.
NatsServerProcess::~NatsServerProcess() { stop_nats_server(this); }
