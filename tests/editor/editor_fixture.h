// A scenario the editor tests build for themselves, and running the editor headless on it.
#pragma once
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "tests/support/run_program.h"

struct Scenario {
    Country cs[COUNTRY_COUNT];
    Busho bs[BUSHO_SLOTS];
};

// The built-in countries and 40 generals sorted by country: the first of each country is its
// lord (daimyo in countries 1-24, castle lord in 25-30), countries 1, 4, 7, ... have one more
// general. Named "Lord<n>" and "Gen<n>" (n the shown country), every figure distinct, action
// unlike politics. Free slots have country -1 and carry a pattern that must survive saving.
Scenario sample_scenario();
// Only n generals, one lord per country where n allows (the rest of the countries lordless).
Scenario short_scenario(int n);
int busho_count(const Scenario& s);  // slots before the first country -1

std::string scenario_bytes(const Scenario& s);
Scenario scenario_from_bytes(const std::string& bytes);

// The list after an edit: a stable sort by country of the list slots, action staying put.
void sort_by_country(Scenario& s);

// Writes s as dir/REDIZ.INI and runs the editor there with the keys.
RunResult run_editor(const std::string& dir, const std::string& keys,
                     const std::vector<std::string>& args = {},
                     const std::vector<std::string>& options = {});

// One row of a screen dump (UTF-8), "" past its end.
std::string row_of(const std::string& screen, int row);
// Rows first..last of a screen dump, each ending in a new line.
std::string rows_of(const std::string& screen, int first, int last);
// The entry number at the start of a list row, -1 when the row is blank.
int index_on_row(const std::string& screen, int row);
bool starts_with(const std::string& text, const std::string& prefix);
