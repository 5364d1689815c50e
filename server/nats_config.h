// The NATS server's configuration that `rediz_server run` writes into its store: the client
// and WebSocket listeners, JetStream's store, and the users: `rediz` with every right, and
// one a seat of every live game, allowed only its own key, hello and screen subjects.
#pragma once
#include <string>
#include <vector>

struct SeatUser {
    std::string game;
    int seat = 0;
    std::string hash;  // bcrypt of the seat's secret
};

struct NatsConfig {
    std::string listen = "127.0.0.1";  // the client listener's address
    int port = 4222;                   // the client listener; WebSocket on port + 1
    std::string store;                 // JetStream's files go in STORE/jetstream
    std::string pid_file;
    std::string lobby_hash;            // bcrypt of the lobby's secret
    std::vector<SeatUser> seats;
};

// The user name of a seat: GAME-SEAT.
std::string seat_user_name(const std::string& game, int seat);
// The configuration file's text.
std::string nats_config_text(const NatsConfig& config);
