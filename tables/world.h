// A game's whole state in one record: the tables the rules play on, the war being fought, the
// picker's last choice, the campaign's record, and the modes the program was started in. A
// test starts from a fresh World, and a program that holds several games switches between them
// by copying one World out and another in. The records of the upper layers that the World
// holds are laid out here; their functions stay in their layers.
#pragma once
#include <cstdint>

#include "tables/game_state.h"

constexpr int WAR_MEMBERS = 10;
constexpr int MAP_W = 16;
constexpr int MAP_H = 8;

struct WarSide {
    int16_t country;
    int16_t provisions;
    int16_t last_member;
    int16_t members[WAR_MEMBERS];
    int16_t unit_x[WAR_MEMBERS];
    int16_t unit_y[WAR_MEMBERS];
    int16_t prev_x[WAR_MEMBERS];
    int16_t prev_y[WAR_MEMBERS];
    int16_t ammo[WAR_MEMBERS];
    double morale;
};

// One war as it is fought: the two sides, the battlefield and the day.
struct BattleState {
    WarSide war_sides[2];  // 0 the attacker, 1 the defender
    int16_t cur_side = 0;
    int16_t cur_unit = 0;
    int16_t battle_map = 0;
    int8_t battle_grid[2][MAP_W][MAP_H] = {};
    int16_t battle_day = 0;
    int16_t time_of_day = 0;
    int16_t winner = -1;
    int16_t end_state = 0;
    int16_t retreating = 0;
    int16_t retreat_to = 0;
    char side_names[2][20] = {};
};

// The BUSHO picker's scratch: the generals listed and which of them are marked. The
// commands and the computer read the last pick from here.
struct PickerScratch {
    int16_t marks[200];
    int16_t list[200];
};

constexpr int CAMPAIGN_YEARS = 1024;  // years kept from the start; later ones are not counted

struct CampaignYear {
    int16_t held;  // countries at the end of the year (now, for the current year)
    int16_t wars, won, gained, lost;
};

// What a campaign did, year by year, for its summary at the end (battle/campaign_record.h).
struct CampaignRecord {
    int16_t start_year = 0, start_month = 0;
    int16_t loaded = 0;  // 1: the record starts at a saved game just loaded
    int16_t years = 0;   // years recorded, from start_year
    CampaignYear table[CAMPAIGN_YEARS][PLAYERS_MAX + 1] = {};  // by year, then player 1..8
};

// How the program was started and what it was asked to do: set from the command line and the
// start-up, read by the rules, the screens and the reports. The language is not here: tr() in
// every layer reads it, the layers below the World's included (text_language, text/text.h).
struct RunModes {
    // The players of a new game (--players=N): 1, or 2..PLAYERS_MAX taking turns (hot seat).
    int16_t hot_seat_players = 1;
    // --message-wait=key: a message waits for a key instead of its fixed time.
    bool message_waits_for_key = false;
    // When set (the game sets it), a message written over another in the message area sends the
    // one it hides to the history first, as a clear would: messages written in place on a fixed
    // row reach the history one by one.
    bool console_keeps_overwritten = false;
    // Index of the last text row of the screen: the screen's, read at every start of a game.
    int16_t screen_rows = 24;
    // For benchmarks and soak tests: the computer commands the player's side too.
    int16_t battle_ai_both_sides = 0;
    int16_t autoplay_years = 0;   // 0 = a normal game; otherwise the number of years to play
    int16_t autoplay_temper = 0;  // the computer's personality in computer-only play (0 cautious)
    int16_t balance_runs = 0;     // 0 = no report; otherwise the number of games
    const char* balance_csv_path = nullptr;   // nullptr, or where the report writes its CSV file
    const char* balance_plot_path = nullptr;  // nullptr, or where it writes its plot
    int16_t playability_years = 0;  // 0 = no report; otherwise the computer-only games' years
    int16_t playability_jobs = 0;   // games at once; 0 = one a core
    // The scripted players played: bit s for strategy s (every strategy unless told).
    uint8_t playability_strategies = 7;
    // The computer's tempers played against: bit 0 cautious, 1 aggressive.
    uint8_t playability_tempers = 3;
    const char* campaign_summary_path = nullptr;  // nullptr, or where the campaign's CSV goes
};

struct World {
    GameState game;
    BattleState battle;
    PickerScratch picker;
    CampaignRecord campaign;
    RunModes modes;
};

extern World world;

// The records under their own names: every rule says game.countries, battle.winner.
inline GameState& game = world.game;
inline BattleState& battle = world.battle;
inline PickerScratch& picker = world.picker;

// True once the game has ended (GameState::end): every loop between the rules and the
// month loop leaves at once, so the ending's screen is the last one.
inline bool game_ended() { return game.end != GAME_GOES_ON; }
