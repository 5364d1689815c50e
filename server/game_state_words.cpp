/*
 * Picks a few fields out of a small JSON text by searching for their quoted names, without a full
 * parser. parse_game_state first cuts the seats' list out, so that a seat's field is not taken for
 * the game's, then walks the list object by object. Missing or out-of-range values leave the
 * defaults, so an empty text gives an empty state.
 */
#include "server/game_state_words.h"

#include <cstdlib>

namespace {

// The number after "name": in text (from `from` on), or -1 when there is none.
long number_after(const std::string& text, const char* name, size_t from = 0, size_t to = std::string::npos) {
    // The digit must follow the colon at once: a space, null or a negative number there counts as
    // no number.
    std::string key = std::string("\"") + name + "\":";
    size_t at = text.find(key, from);
    if (at == std::string::npos || (to != std::string::npos && at >= to)) return -1;
    const char* p = text.c_str() + at + key.size();
    if (*p < '0' || *p > '9') return -1;
    return std::strtol(p, nullptr, 10);
}

bool true_after(const std::string& text, const char* name, size_t from = 0, size_t to = std::string::npos) {
    std::string key = std::string("\"") + name + "\":true";
    size_t at = text.find(key, from);
    return at != std::string::npos && (to == std::string::npos || at < to);
}

}  // namespace

GameStateWords parse_game_state(const std::string& json) {
    GameStateWords w;
    size_t seats = json.find("\"seats\":[");
    // The first ] ends the list and, below, the first } ends a seat, so a seat must hold no arrays
    // or objects of its own.
    size_t seats_end = seats == std::string::npos ? std::string::npos : json.find(']', seats);
    // The game's own fields lie outside its seats' list.
    std::string own = seats == std::string::npos ? json : json.substr(0, seats) + json.substr(seats_end + 1);
    long n = number_after(own, "pid");
    w.pid = n > 0 ? n : 0;
    n = number_after(own, "year");
    if (n > 0 && n < 10000) w.year = static_cast<int>(n);
    n = number_after(own, "month");
    if (n >= 1 && n <= 12) w.month = static_cast<int>(n);
    w.over = true_after(own, "over");
    if (seats == std::string::npos || seats_end == std::string::npos) return w;
    size_t at = seats;
    while (w.seats.size() < 8 && (at = json.find('{', at)) != std::string::npos && at < seats_end) {
        size_t end = json.find('}', at);
        if (end == std::string::npos || end > seats_end) break;
        // The first true word wins: a seat both online and away is listed as away.
        if (true_after(json, "computer", at, end)) w.seats.push_back("computer");
        else if (true_after(json, "away", at, end)) w.seats.push_back("away");
        else if (true_after(json, "online", at, end)) w.seats.push_back("online");
        else w.seats.push_back("offline");
        at = end;
    }
    return w;
}
