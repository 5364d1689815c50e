#include "server/nats_config.h"

std::string seat_user_name(const std::string& game, int seat) { return game + "-" + std::to_string(seat); }

namespace {

// A string in the configuration's syntax. Every value we write is ours (hex ids, bcrypt
// hashes, addresses checked when read, paths of the store), but a quote or a backslash in a
// path must not end the string early.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// IPv6 addresses are written bracketed in a host:port pair.
std::string host_port(const std::string& host, int port) {
    bool v6 = host.find(':') != std::string::npos && host[0] != '[';
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

std::string nats_config_text(const NatsConfig& config) {
    std::string t;
    t += "# Written by rediz_server run; rewritten whenever a game is created or ends.\n";
    t += "listen: " + quoted(host_port(config.listen, config.port)) + "\n";
    if (!config.pid_file.empty()) t += "pid_file: " + quoted(config.pid_file) + "\n";
    // A screen is at most a few kilobytes; nothing of ours needs NATS's 1 MB default.
    t += "max_payload: 65536\n";
    t += "websocket {\n  listen: " + quoted(host_port(config.listen, config.port + 1)) +
         "\n  # TLS is the proxy's in front of it (see the README), or add a tls block here.\n  no_tls: true\n}\n";
    t += "jetstream {\n  store_dir: " + quoted(config.store + "/jetstream") + "\n}\n";
    t += "authorization {\n  users = [\n";
    t += "    { user: \"rediz\", password: " + quoted(config.lobby_hash) + " }\n";
    for (const SeatUser& s : config.seats) {
        std::string prefix = "rediz." + s.game + "." + std::to_string(s.seat) + ".";
        t += "    { user: " + quoted(seat_user_name(s.game, s.seat)) + ", password: " + quoted(s.hash) +
             ",\n      permissions: { publish: { allow: [" + quoted(prefix + "key") + ", " + quoted(prefix + "hello") +
             "] }, subscribe: { allow: [" + quoted(prefix + "screen") + "] } } }\n";
    }
    t += "  ]\n}\n";
    return t;
}
