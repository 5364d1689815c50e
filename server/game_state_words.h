// The state a game process keeps for `status` in the bucket REDIZ_GAMES under its game's id:
// one line of words, "pid=P year=Y month=M seats=S,S,…" (each seat online, offline, away,
// computer or resigned) and "over=1" once the game has ended. Words it does not know are
// skipped, so a later process may add more.
#pragma once
#include <string>
#include <vector>

struct GameStateWords {
    long pid = 0;
    int year = 0;
    int month = 0;
    std::vector<std::string> seats;
    bool over = false;
};

GameStateWords parse_game_state(const std::string& line);
