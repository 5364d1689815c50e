// The records of one war and the battle globals that every part of a battle shares.
#pragma once
#include "text/text.h"
#include <cstdint>

#include "tables/world.h"
#include "ui/picture_file.h"

constexpr int16_t TERRAIN_PLAIN = 0;
constexpr int16_t TERRAIN_FOREST = 1;
constexpr int16_t TERRAIN_HILL = 2;
constexpr int16_t TERRAIN_WATER = 3;
constexpr int16_t TERRAIN_TOWN = 4;
constexpr int16_t TERRAIN_GATE = 5;
constexpr int16_t TERRAIN_WALL = 6;
constexpr int16_t TERRAIN_KEEP = 7;
constexpr int16_t TERRAIN_MOUNTAIN = 8;

constexpr int16_t END_NONE = 0;
constexpr int16_t END_COMMANDER_KILLED = 1;
constexpr int16_t END_CANNOT_COMMAND = 2;
constexpr int16_t END_NO_PROVISIONS = 3;
constexpr int16_t END_TIME_UP = 4;
constexpr int16_t END_RETREAT = 5;

// The last member slot of a side, kept inside the table however large last_member is.
inline int last_of(int side) {
    int last = battle.war_sides[side].last_member;
    return last < WAR_MEMBERS ? last : WAR_MEMBERS - 1;
}
extern const TextId time_names[3];  // tr() gives the words
extern const TextId terrain_names[9];
extern const int16_t dir_dx[10];
extern const int16_t dir_dy[10];

// Pictures preloaded at start-up: terrain by code, units by [side][unit_type].
extern int16_t terrain_pics[9][PICTURE_WORDS];
extern int16_t unit_pics[2][3][PICTURE_WORDS];

constexpr const char* BATTLEFIELD_FILE = "rediz.map";
constexpr int BATTLEFIELD_FILE_SIZE = 7680;
constexpr int BATTLEFIELD_RECORD = 256;  // one country: the field map, then the castle map

struct Busho;
// The general of member j of a side. An entry that names no general (a side without an army,
// or a stale slot) gives a blank record with no soldiers, so no caller reads outside the table.
Busho& member_busho(int side, int j);
int16_t member_soldiers(int side, int j);
// The sum of soldiers over members 0..last_member of a side (fallen members count 0).
int16_t side_soldiers(int side);
// Terrain code of a square of the map in use; the caller keeps (x, y) on the grid.
int16_t terrain_at(int x, int y);
inline bool on_grid(int x, int y) { return x >= 0 && x < MAP_W && y >= 0 && y < MAP_H; }
