// A small world for the strategic tests: the built-in countries, each held by its own
// daimyo in slot c ("氏NN 殿"), generals made to order from slot 100 on, and an in-process
// headless host fed with a key script.
#pragma once
#include <cstdint>
#include <string>

// Country c: ruler c, daimyo slot c with 30 soldiers and 100 action points. Country 30 is
// the player's but delegated, so a war's after-step never finds the player's clan gone and
// no menu is shown for it. Prices 1.0 and 2.0, fast messages, 25 rows.
void reset_world();
// A general in the first free slot from 100 on; returns the slot.
int add_busho(int country, int rank, int soldiers, int action, int politics = 50, int charisma = 50,
              const char* name = nullptr);
// Opens the in-process headless host with the keys; the keys must last to the end of the call.
void open_keys(const char* keys);
// One text row as UTF-8, trailing blanks removed.
std::string row(int r);
// Rows first..last joined by new lines.
std::string rows(int first, int last);
// The right half of a row (columns 40 on), trailing blanks removed.
std::string right_half(int r);
// The text of the cells from (col, row) over n columns, as UTF-8 (a double-byte character
// once, blanks kept).
std::string text_at(int col, int row, int n);
