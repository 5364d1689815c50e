// The state a game process keeps for `status` in the bucket REDIZ_GAMES under its game's id
// (docs/online.md): one JSON object,
//   {"id":…,"year":1560,"month":2,"players":2,"awaited":1,
//    "seats":[{"seat":1,"online":true,"away":false,"computer":false},…],"pid":4242}
// and "over":true once the game has ended. Only the fields below are read; anything else in
// it is passed over, so a later process may add more.
#pragma once
#include <string>
#include <vector>

struct GameStateWords {
    long pid = 0;
    int year = 0;
    int month = 0;
    std::vector<std::string> seats;  // each seat: online, offline, away or computer
    bool over = false;
};

GameStateWords parse_game_state(const std::string& json);
