// A real nats-server for the online tests: on loopback, on a free port (and the next one for
// its WebSocket listener), its JetStream store in the test's own folder, stopped at the end
// of the test however it ends. Each wait is bounded, so a server that does not come up fails
// the test instead of hanging it.
#pragma once
#include <sys/types.h>

#include <string>

// Two free loopback ports, PORT and PORT+1; 0 when none was found.
int free_port_pair();

struct NatsServerProcess {
    pid_t pid = -1;
    int port = 0;
    std::string dir;     // its configuration and store
    std::string config;  // the configuration file's path
    std::string log;     // its log file
    std::string url() const { return "nats://127.0.0.1:" + std::to_string(port); }
    ~NatsServerProcess();
};

// True when a nats-server can be run here (the tests skip otherwise).
bool nats_server_available();
// Writes DIR/nats.conf: the listeners (client on `port` of 127.0.0.1, WebSocket on port+1,
// JetStream in DIR/jetstream), then `body` (users, permissions …), and starts nats-server on
// it; true once it accepts connections (at most 10 s). port 0: a free pair is chosen.
bool start_nats_server(NatsServerProcess* server, const std::string& dir, const std::string& body, int port = 0);
// Starts the server again on the same configuration and port (after a kill).
bool restart_nats_server(NatsServerProcess* server);
// SIGTERM, then SIGKILL after 5 s; waits for it.
void stop_nats_server(NatsServerProcess* server);
// kill -9, and waits for it.
void kill_nats_server(NatsServerProcess* server);
// True when something accepts a TCP connection on 127.0.0.1:port.
bool port_accepts(int port);
