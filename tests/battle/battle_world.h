// A small world for the war tests: thirty clans of one daimyo each, generals made to order,
// battlefields drawn from rows of terrain digits, and a war set up as a launcher would.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "battle/battle_state.h"
#include "tables/game_state.h"
#include "tests/support/run_program.h"

// Country c is held by daimyo slot c, "家NN 殿" (clan name "家NN"); nobody is the player
// except country 29, so a war elsewhere never ends the game. No country has neighbours.
void reset_world();
// Makes a and b neighbours; a's army enters b's battlefield from edge a_enters_b.
void link_countries(int a, int b, char a_enters_b, char b_enters_a);
// A general in the first free slot from 100 on; returns the slot.
int add_general(int country, int rank, int unit_type, int soldiers, int combat = 50,
                int training = 50, int action = 100, const char* name = nullptr);
// Gives a side its country, provisions and members (commander first); entries after the
// last member are -1.
void set_side(int side, int country, int provisions, std::initializer_list<int> members);

// A map as 8 rows of 16 terrain digits, row 0 north.
using MapRows = const char* const[8];
void set_map(int m, MapRows rows);
// A battlefield file: every country plain with a keep at (12, 4) on both maps, except
// country c, which gets the two maps given.
std::string battlefield_file(int c, MapRows field, MapRows castle);

// Places member j of a side on (x, y) and makes that its previous square too.
void put_unit(int side, int j, int x, int y);
// Opens an in-process headless host with the keys (hosts' notation).
void open_keys(const char* keys);
// The same with a trace of the screen at every key and every pause; returns a function-free
// handle: read the trace with traced_screens() once the code under test has run.
void open_keys_traced(const char* keys);
std::string traced_screens();
// The text screen as UTF-8 rows joined by new lines.
std::string screen_text();

// Runs the current directory in dir for the life of the object.
struct InDir {
    explicit InDir(const std::string& dir);
    ~InDir();
    std::string old;
};
