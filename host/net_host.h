// The net host: the game of an online game, run by the server, its seats at their own
// machines. It rebuilds the game from the game's key log, then takes each key from the seat
// the game awaits (frame/keyboard_seat.h), appends it to the log before the game sees it,
// and sends every seat its own screen as frame events. docs/online.md is its contract.
#pragma once

// What the net host needs of the game that its layer cannot see: the date, for the game's
// status, and the name a player's clan is known by, for the waiting view. The game offers
// them; without an offer the status has no date and the view names the player alone.
struct NetGameFacts {
    void (*date)(int* year, int* month) = nullptr;
    // The clan of player `seat` as the hand-over names it (Shift-JIS, ended, at most cap - 1).
    void (*clan_name)(int seat, char* out, int cap) = nullptr;
    // Whether the game has ended (unification, game over, every player fallen).
    bool (*over)() = nullptr;
};
// The number of seats of the game the net host opened (from its log's options), 0 when it
// did not open: the game takes its players from it, so that no command line can disagree.
#ifdef __EMSCRIPTEN__
// The page has no net host: nothing to offer to.
inline void net_host_offer_facts(const NetGameFacts&) {}
inline int net_host_players() { return 0; }
#else
void net_host_offer_facts(const NetGameFacts& facts);
int net_host_players();
#endif
