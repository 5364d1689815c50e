/*
 * Copies the land's facts field by field into the frame events' record and back, the two functions
 * mirroring each other. Both clamp the count before looping and end the names themselves, so
 * neither relies on its input for that.
 */
#include "host/land_frame.h"

#include <cstring>

// Both loops below run up to LAND_COUNTRIES_MAX and copy names by size, so a change to either
// side's limits has to stop the build.
static_assert(LAND_COUNTRIES_MAX == MAP_NUMBER_COUNT, "the frame events carry as many countries as the land has");
static_assert(sizeof(LandCountry::name) == FRAME_LAND_NAME + 1 && sizeof(LandCountry::daimyo) == FRAME_LAND_NAME + 1,
              "the frame events carry the land's names whole");

void land_facts_to_frame(const LandFacts& facts, FrameLand* out) {
    // Rows past the count go out as zeros instead of leftovers.
    std::memset(out->country, 0, sizeof out->country);
    out->count = facts.count < 0 ? 0 : facts.count > LAND_COUNTRIES_MAX ? LAND_COUNTRIES_MAX : facts.count;
    for (int i = 0; i < out->count; ++i) {
        const LandCountry& c = facts.country[i];
        FrameLandCountry& f = out->country[i];
        std::memcpy(f.name, c.name, sizeof f.name);
        f.name[FRAME_LAND_NAME] = 0;
        std::memcpy(f.daimyo, c.daimyo, sizeof f.daimyo);
        f.daimyo[FRAME_LAND_NAME] = 0;
        f.clan = c.clan;
        f.players = c.players;
        f.seed_x = c.seed_x;
        f.seed_y = c.seed_y;
        f.number_col = c.number_col;
        f.number_row = c.number_row;
    }
}

void land_facts_from_frame(const FrameLand& land, LandFacts* out) {
    // A count of -1 becomes 0 and 99 becomes 30. Rows of out past the count keep their former
    // contents.
    out->count = land.count < 0 ? 0 : land.count > LAND_COUNTRIES_MAX ? LAND_COUNTRIES_MAX : land.count;
    for (int i = 0; i < out->count; ++i) {
        const FrameLandCountry& f = land.country[i];
        LandCountry& c = out->country[i];
        std::memcpy(c.name, f.name, sizeof c.name);
        c.name[FRAME_LAND_NAME] = 0;
        std::memcpy(c.daimyo, f.daimyo, sizeof c.daimyo);
        c.daimyo[FRAME_LAND_NAME] = 0;
        c.clan = f.clan;
        c.players = f.players;
        c.seed_x = f.seed_x;
        c.seed_y = f.seed_y;
        c.number_col = f.number_col;
        c.number_row = f.number_row;
    }
}
