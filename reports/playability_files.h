// What the playability report keeps of its games, for its CSV file and its plot.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tables/game_state.h"

// One scripted player's game as it ended.
struct PlayerGame {
    bool finished = false;    // ran to its end: only those are counted
    bool ended = false;       // its last state came
    bool first_turn = false;  // the player was shown his turn menu at least once
    int end_year = 0, end_month = 0;
    int countries = 0;        // of his clan at the end (0: destroyed)
    int united_year = 0;      // the year he united the land, 0 if he did not
};

// Whether the player still held a country `after` years from 1560 (or had united the land).
bool player_survived(const PlayerGame& p, int after);

// The computer's tempers the games are played against: 0 cautious, 1 aggressive.
constexpr int PLAYABILITY_TEMPER_COUNT = 2;
extern const char* const playability_temper_names[PLAYABILITY_TEMPER_COUNT];

struct PlayabilityComputerGame {
    int seed;
    int temper;
    std::vector<int16_t> standing, changes, strong;  // by year from 1560, at its end
    bool united;
};

struct PlayabilityPlayerGame {
    int strategy, clan, seed, temper;
    PlayerGame game;
};

struct PlayabilityRecord {
    int first_year = 1560;
    int years = 0;
    int clan_count = 0;
    int16_t clans[COUNTRY_COUNT] = {};  // each clan's daimyo
    std::vector<PlayabilityComputerGame> computer;  // the finished ones
    std::vector<PlayabilityPlayerGame> players;     // the finished ones
};

// The CSV file: "game,seed,strategy,clan,year,clans,conquests,strong,player_countries,temper".
// For a computer-only game (strategy "computer", no clan) a row for every year: the clans
// standing, the countries that changed hands and those holding 250 soldiers or more at its end;
// for a scripted player a row for the end of his game: the year it ended and his countries
// then. Every row ends with the computer's temper it was played against; that column comes last
// so that a reader of the columns before it reads them where they always were. Returns false
// when writing failed.
bool write_playability_csv(std::FILE* out, const PlayabilityRecord& record);

// The plot, an SVG picture: for each temper the record holds games of, in the order of the
// tempers, a set of panels: the clans standing and the conquests a year in computer-only games
// (the median and the quartiles over the games), and the share of scripted players still
// holding a country, year by year, for each strategy.
bool write_playability_plot(std::FILE* out, const PlayabilityRecord& record);
