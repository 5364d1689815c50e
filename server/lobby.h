// `rediz_server run`: the lobby. It keeps the store, runs its own nats-server (unless told
// to use others), writes the NATS users of every live game, answers `new` and `status`, and
// wakes one game process for a game whose seat says hello or sends a key while it has none.
#pragma once
#include <string>
#include <vector>

struct LobbySettings {
    std::string store;
    int port = 4222;
    std::string listen = "127.0.0.1";
    std::string nats;          // empty: run our own nats-server
    std::string game_program;  // the `rediz` that plays a game
    std::string data_dir;      // passed on to the game processes as --data, when given
    std::string link_host;     // the host the links name; empty: the listening address
    std::vector<std::string> game_options;  // more options for every game process
    int over_grace = 60;  // seconds a finished game's seats keep their users (the last screen)
};

// Runs until SIGINT or SIGTERM; the program's exit status.
int run_lobby(const LobbySettings& settings);
