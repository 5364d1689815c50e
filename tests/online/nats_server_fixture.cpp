/*
 * Runs a nats-server as a child process and holds one client connection to it. start() picks a
 * port, forks, retries the connection until the server answers and then opens the JetStream
 * context that add_log_stream() needs. kill_server() ends the process alone, while stop() also
 * frees the context and the connection. Both reset what they release, so the destructor may call
 * stop() again.
 */
#include "nats_server_fixture.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Binding to port 0 lets the kernel choose; getsockname then tells which port it was. Returns 0 on
// failure, which start() checks.
int free_port() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

}  // namespace

bool NatsServerFixture::start(const std::string& store) {
    port = free_port();
    if (port == 0) return false;
    url = "nats://127.0.0.1:" + std::to_string(port);
    std::string port_text = std::to_string(port);
    pid = fork();
    if (pid == 0) {
        execlp("nats-server", "nats-server", "-a", "127.0.0.1", "-p", port_text.c_str(), "-js", "-sd",
               store.c_str(), "-l", (store + "/server.log").c_str(), static_cast<char*>(nullptr));
        // Reached only if the exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    if (pid < 0) return false;
    natsOptions* opts = nullptr;
    natsOptions_Create(&opts);
    natsOptions_SetURL(opts, url.c_str());
    // -1 means no limit on reconnecting, so the connection can outlast kill_server().
    natsOptions_SetMaxReconnect(opts, -1);
    natsOptions_SetReconnectWait(opts, 50);
    // At most 200 tries with 50 ms between them, so about 10 s of pauses.
    for (int i = 0; i < 200 && nc == nullptr; ++i) {
        if (natsConnection_Connect(&nc, opts) != NATS_OK) {
            nc = nullptr;
            usleep(50 * 1000);
        }
    }
    natsOptions_Destroy(opts);
    if (nc == nullptr) return false;
    return natsConnection_JetStream(&js, nc, nullptr) == NATS_OK;
}

void NatsServerFixture::kill_server() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

void NatsServerFixture::stop() {
    // The context works through the connection, so it goes first.
    if (js != nullptr) jsCtx_Destroy(js);
    js = nullptr;
    if (nc != nullptr) natsConnection_Destroy(nc);
    nc = nullptr;
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

bool add_log_stream(jsCtx* js) {
    jsStreamConfig config;
    jsStreamConfig_Init(&config);
    config.Name = "REDIZ_GAME";
    // `*` stands for exactly one token: rediz.0123456789ab.log is kept, rediz.a.b.log is not.
    const char* subjects[] = {"rediz.*.log"};
    config.Subjects = subjects;
    config.SubjectsLen = 1;
    config.Storage = js_FileStorage;
    jsStreamInfo* info = nullptr;
    natsStatus s = js_AddStream(&info, js, &config, nullptr, nullptr);
    jsStreamInfo_Destroy(info);
    return s == NATS_OK;
}
