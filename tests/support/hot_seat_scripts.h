// Hot-seat games of 2, 3 and 4 players on the fixture data with --seed=1, from the title on,
// each key marked with the player who presses it at one keyboard: the clan choices, the
// hand-overs, a war between two players' clans (2 and 3 players), a save asked for in
// January (written at the month's end) and a quit in February.
#pragma once

#include <string>
#include <vector>

struct SeatKeys {
    int seat;          // 0: the title's questions, before any player sits down
    bool alone;        // he alone may look (his menu, his defence), or everybody may
    std::string keys;  // key-script notation; <name> is one key
};

struct HotSeatScript {
    const char* name;
    int players;
    std::vector<SeatKeys> pieces;
    std::string keys() const;  // the whole script
};

const std::vector<HotSeatScript>& hot_seat_scripts();
// The number of keys in a piece of key-script notation.
int keys_in(const std::string& keys);
