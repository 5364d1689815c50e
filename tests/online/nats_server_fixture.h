// A nats-server of the test's own: JetStream on, on a free loopback port, its store in the
// test's folder; stopped (and waited for) when the fixture ends.
#pragma once

#include <nats/nats.h>

#include <string>
#include <sys/types.h>

struct NatsServerFixture {
    pid_t pid = -1;
    int port = 0;
    std::string url;
    natsConnection* nc = nullptr;
    jsCtx* js = nullptr;

    // Starts the server and connects to it (without users); false when it did not answer
    // within a few seconds.
    bool start(const std::string& store);
    // Kills the server with SIGKILL (the connection stays, to see it come back) or stops it.
    void kill_server();
    void stop();
    ~NatsServerFixture() { stop(); }
};

// The stream every game's log is kept in.
bool add_log_stream(jsCtx* js);
