// What the balance report keeps of its games beyond their outcome: the clans of the scenario
// and, game by game, the countries and soldiers every clan held at the end of each year. The
// table, the CSV file and the plot read it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tables/game_state.h"

constexpr int BALANCE_RUNS_MAX = 256;  // one game per seed; the seeds are 0-255

// One year of one game: by clan (in the order of BalanceRecord::clans), what it held when the
// year ended, or, in the year a game was decided, when it was decided.
struct BalanceYear {
    int16_t year;
    uint8_t countries[COUNTRY_COUNT];
    int16_t soldiers[COUNTRY_COUNT];  // of the generals in its countries
};

struct BalanceRecord {
    int clan_count = 0;
    int16_t clans[COUNTRY_COUNT] = {};  // each clan's daimyo, in the order of its first country
    int start_countries[COUNTRY_COUNT] = {};
    int first_year = 1560;
    int years = 0;  // the years each game was given
    int runs = 0;
    int seeds[BALANCE_RUNS_MAX] = {};
    bool finished[BALANCE_RUNS_MAX] = {};  // ran to its end: only those are counted
    std::vector<BalanceYear> history[BALANCE_RUNS_MAX];
};

// The CSV file: a header line "game,seed,year,clan,countries,soldiers", then for every finished
// game (numbered from 1), every year and every clan holding a country that year, one row; the
// clan is its daimyo's name in UTF-8. Returns false when writing failed.
bool write_balance_csv(std::FILE* out, const BalanceRecord& record);

// The plot, an SVG picture in UTF-8: the countries each of the greatest clans held year by
// year (the median over the finished games, a game decided early counting with its last state
// in the years after), each a line with its daimyo's name, and below it the number of clans
// still holding a country. Returns false when writing failed.
bool write_balance_plot(std::FILE* out, const BalanceRecord& record);

// The median of n values (the lower of the two middle ones when n is even); sorts them.
int balance_median(int* values, int n);
