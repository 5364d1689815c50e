// The lobby's store: a folder only its owner may read, holding
//   lobby.secret        the password of user `rediz` (mode 0600)
//   nats.conf, nats.pid, nats.log, nats.url   the NATS server's configuration, process, log
//                       and the address the other commands reach it at
//   jetstream/          the NATS server's JetStream files (the key logs)
//   games/GAME/         one folder a game: `options` (its options record), `seats` (one
//                       "SEAT HASH" line a seat: the bcrypt of its secret), `over` once the
//                       game has ended; the game process runs in this folder
#pragma once
#include <string>
#include <vector>

#include "server/nats_config.h"

struct StoredGame {
    std::string id;
    std::string options;  // the options record's line
    int players = 0;
    bool over = false;
    std::vector<SeatUser> seats;
};

// $REDIZ_SERVER_STORE; else $XDG_STATE_HOME/rediz-server (an absolute one); else
// ~/.local/state/rediz-server. Empty when no home is known.
std::string default_store_dir();
// Makes the store and its games folder (mode 0700) when missing.
bool prepare_store(const std::string& dir, std::string* why);
std::string lobby_secret_path(const std::string& dir);
std::string game_dir(const std::string& dir, const std::string& game);
// Reads the lobby's secret, drawing a new one (written 0600) when the store has none yet.
bool ensure_lobby_secret(const std::string& dir, std::string* secret, std::string* why);
// Writes a new game's folder; false (and nothing left) when it cannot be written.
bool store_game(const std::string& dir, const StoredGame& game, std::string* why);
// Every game of the store whose folder is whole, in the order of their ids.
std::vector<StoredGame> stored_games(const std::string& dir);
bool mark_game_over(const std::string& dir, const std::string& game);
// The NATS address the lobby serves on (nats.url), empty when none is written.
std::string stored_nats_url(const std::string& dir);
bool store_nats_url(const std::string& dir, const std::string& url);
// A file of the store written whole or not at all (mode 0600).
bool write_store_file(const std::string& path, const std::string& text);
