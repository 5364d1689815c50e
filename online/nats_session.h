// One connection to the NATS server (or cluster) an online game runs on, and its JetStream
// context. A seat connects as its own user (GAME-SEAT, the link's secret as the password);
// the lobby and the game processes connect as `rediz`, whose password is read from the
// lobby's secret file, never taken from a command line. Native programs only (libnats).
#pragma once
#include <nats/nats.h>

#include <string>
#include <vector>

constexpr const char* lobby_user = "rediz";
// The variable that names the lobby's secret file for a game process.
constexpr const char* lobby_secret_env = "REDIZ_NATS_SECRET_FILE";

struct NatsSession {
    natsConnection* conn = nullptr;
    jsCtx* js = nullptr;  // only when opened with want_jetstream
};

struct NatsConnectOptions {
    int timeout_ms = 2000;     // the first connection's wait for each server
    // A program that must outlive a server's restart reconnects for ever once connected.
    // (A first connection that fails is reported, never retried here: a wrong link must
    // be told at once.)
    bool keep_trying = false;
    bool want_jetstream = false;
    const char* name = "rediz";  // how the server's monitoring names the connection
    // Told of what the server refuses later (a permissions violation, a slow consumer);
    // called on a thread of libnats.
    natsErrHandler on_error = nullptr;
    void* on_error_closure = nullptr;
};

enum NatsOpenResult {
    nats_opened,
    nats_bad_urls,         // empty, or a URL that is not nats://HOST:PORT-like
    nats_bad_secret_file,  // missing, unreadable, empty, or readable by others
    nats_unreachable,      // no server answered
    nats_refused,          // the server refused the user or the password
    nats_failed,           // anything else libnats reported
};

// Connects to the comma-separated URLs as `user` with `password`. On failure the session
// stays closed and *why (when given) says what happened, in English.
NatsOpenResult nats_open(NatsSession* session, const std::string& urls, const std::string& user,
                         const std::string& password, const NatsConnectOptions& options, std::string* why);
// Connects as `rediz`, the password read from the file at `secret_path` (see
// read_lobby_secret).
NatsOpenResult nats_open_lobby(NatsSession* session, const std::string& urls, const std::string& secret_path,
                               const NatsConnectOptions& options, std::string* why);
// The lobby's password: the first line of the file, which must be a regular file that no
// one but its owner may read or write. False, and *why, otherwise.
bool read_lobby_secret(const std::string& path, std::string* secret, std::string* why);

// Flushes what is still buffered (at most timeout_ms), then closes and frees everything; a
// closed session may be closed again.
void nats_close(NatsSession* session, int timeout_ms = 1000);
// Once, at the end of a program that used NATS: lets libnats' own threads finish, so a leak
// check sees nothing of it left.
void nats_library_close();

// The comma-separated list, one URL an entry, each made nats://… when it names no scheme.
// False for an empty list, an empty entry or one with a space or a control character.
bool split_nats_urls(const std::string& urls, std::vector<std::string>* out);
