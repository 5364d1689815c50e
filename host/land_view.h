// The land: F2 shows the strategic map with every country's number, coloured by the clan that
// holds it, and the list of clans with their daimyo and countries. The hosts keep the key for
// themselves, as F1's history: the program never sees the keys read while the view is open,
// no time passes, and the screen comes back as it was. The program that has a land to show
// (the game) offers the facts; without an offer F2 is the program's own key.
#pragma once
#include <cstdint>

#include "frame/screen.h"

constexpr uint16_t LAND_KEY = 0x3C00;  // F2
constexpr int LAND_COUNTRIES_MAX = 30;
constexpr int LAND_PALETTE = 12;  // clan colours; more clans than that share them (their letters differ)

// One country as a war list would tell it: its name and who holds it, nothing of its stores.
struct LandCountry {
    char name[21];         // Shift-JIS, ended
    int16_t clan;          // the holding daimyo's record, -1 when nobody holds it
    char daimyo[21];       // that daimyo's name
    bool players;          // the clan is the player's
    int16_t seed_x, seed_y;     // a plane pixel inside the country on the map
    int8_t number_col, number_row;  // the text cell of its number's first digit
};

struct LandFacts {
    int count = 0;
    LandCountry country[LAND_COUNTRIES_MAX];
};

// The program's side: draws the bare strategic map on the plane (the screen is blank when it
// is called) and fills the facts; false when there is no land yet (no scenario read). It must
// change nothing the program keeps.
using LandSource = bool (*)(LandFacts* facts);
void land_view_offer(LandSource source);

// The land's facts and its bare map as the view would draw them, without showing them: the
// screen is kept and given back whole. False when no land is offered or there is none yet.
bool land_view_facts(LandFacts* facts, PlaneRows& map);

// When key is the land key and a land is offered: shows the view, reads keys with take_key
// until F2 or ESC, puts the screen back and returns true. False for every other key.
bool land_view_claims(uint16_t key, uint16_t (*take_key)());

// What the hosts that colour read while the view stands: for every plane pixel and every text
// cell the clan colour there (1 + palette index), 0 for none.
struct LandColours {
    bool shown = false;
    uint8_t pixel[PLANE_H][PLANE_W];
    uint8_t cell[SCREEN_MAX_ROWS][SCREEN_COLS];
};
extern LandColours land_colours;
// The window's and the page's colours of the palette (0xAARRGGBB), dark enough under the ink.
extern const uint32_t LAND_COLOUR_ARGB[LAND_PALETTE];
