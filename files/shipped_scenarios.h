// The scenarios a game can begin with: the shipped data's own REDIZ.INI (the default) and
// one folder each under its scenarios/, each described by an about.txt of `key: value` lines
// (name, year, title_CODE and about_CODE in each language: title_ja, title_en, ...). A campaign of a scenario other than
// the default lives in a folder of its own, so that its saved game never meets another's.
#pragma once
#include <cstddef>

constexpr int SCENARIO_NAME_MAX = 16;
constexpr int SCENARIOS_MAX = 32;
constexpr const char* SCENARIOS_FOLDER = "scenarios";
constexpr const char* SCENARIO_ABOUT_FILE = "about.txt";
constexpr const char* SCENARIO_DIFFICULTY_FILE = "difficulty.txt";
// The name of the default scenario when its folder says none.
constexpr const char* DEFAULT_SCENARIO_NAME = "1560";

struct ScenarioAbout {
    char name[SCENARIO_NAME_MAX + 1];
    int year;          // its first year
    char title[160];   // UTF-8, in the language chosen (the other one when it has none)
    char about[320];
    bool is_default;   // the data folder's own REDIZ.INI
};

// A name a scenario's folder may carry: 1-16 of a-z, 0-9, '-' and '_'. Anything else (a
// slash, "..", a blank) could lead outside the shipped folders, and is refused.
bool scenario_name_fits(const char* name);

// Reads folder/about.txt into out (absent keys keep their defaults: fallback_name, 1560, no
// texts). false when the file is missing or unreadable; a line it does not know is skipped.
bool read_scenario_about(const char* folder, const char* fallback_name, ScenarioAbout* out);

// The scenarios of data_dir: the default first (data_dir/REDIZ.INI), then every fitting
// folder of data_dir/scenarios/ that holds a REDIZ.INI, by year and then name. Returns how
// many were put in out (at most cap).
int list_scenarios(const char* data_dir, ScenarioAbout* out, int cap);

// Writes the list to standard output, one scenario a line: name, year, title, about.
void print_scenarios(const ScenarioAbout* list, int count);
