// Small things the foundation tests build for themselves: folders, files, pictures encoded
// in the picture file's form, a sound pair of tables, and reading the plane back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "tests/support/run_program.h"

// A one-bit picture, rows of '#' (set) and '.' (clear), all of one width.
struct Art {
    std::vector<std::string> rows;
};
// Encodes pictures one after another as the picture file holds them.
std::string encode_pictures(const std::vector<Art>& pictures);
void put16(std::string& out, int v);

// Countries from the built-in table; one daimyo per country in slots 0..29 (charisma 40 + c),
// the other slots free (country -1), slot 200 holding recognisable bytes.
void make_sound_tables(Country* cs, Busho* bs);

// The plane pixel (x, y) read straight from the screen model.
bool lit(int x, int y);
// The plane's rows y..y+h-1 between x and x+w-1 as '#'/'.' text, for readable comparisons.
std::vector<std::string> plane_rows(int x, int y, int w, int h);
