#include "server/game_state_words.h"

#include <cstdlib>
#include <sstream>

GameStateWords parse_game_state(const std::string& line) {
    GameStateWords w;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) continue;
        std::string name = word.substr(0, eq), value = word.substr(eq + 1);
        long n = std::strtol(value.c_str(), nullptr, 10);
        if (name == "pid") w.pid = n > 0 ? n : 0;
        else if (name == "year" && n > 0 && n < 10000) w.year = static_cast<int>(n);
        else if (name == "month" && n >= 1 && n <= 12) w.month = static_cast<int>(n);
        else if (name == "over") w.over = value == "1";
        else if (name == "seats") {
            std::istringstream list(value);
            std::string seat;
            while (std::getline(list, seat, ','))
                if (!seat.empty() && seat.size() <= 16) w.seats.push_back(seat);
        }
    }
    return w;
}
