// The lower layers keep a few of the game's facts for themselves, since they may not include
// the tables above them; here, where both are visible, the copies are tied to the originals:
// a change to one side that the other does not follow stops the build.
#include "battle/battle_state.h"
#include "tables/game_state.h"
#include "host/terminal_battlefield.h"

// The terminal draws a glyph and a legend name for each terrain code, and a glyph for each
// kind of unit, by the battle's codes.
static_assert(TTERRAIN_PLAIN == TERRAIN_PLAIN && TTERRAIN_FOREST == TERRAIN_FOREST &&
              TTERRAIN_HILL == TERRAIN_HILL && TTERRAIN_WATER == TERRAIN_WATER &&
              TTERRAIN_TOWN == TERRAIN_TOWN && TTERRAIN_GATE == TERRAIN_GATE &&
              TTERRAIN_WALL == TERRAIN_WALL && TTERRAIN_KEEP == TERRAIN_KEEP &&
              TTERRAIN_MOUNTAIN == TERRAIN_MOUNTAIN && TTERRAIN_KINDS == TERRAIN_MOUNTAIN + 1,
              "host/terminal_battlefield.h must keep the battle's terrain order");
static_assert(TUNIT_CAVALRY == UNIT_CAVALRY && TUNIT_FOOT == UNIT_FOOT && TUNIT_GUN == UNIT_GUN &&
                  TUNIT_KINDS == UNIT_GUN + 1,
              "host/terminal_battlefield.h must keep the kinds of unit");
