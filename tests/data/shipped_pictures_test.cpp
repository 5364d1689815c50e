// The shipped pictures through the game's own readers and its own marking of a country.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "ui/map_marks.h"
#include "ui/picture_file.h"
#include "frame/plane.h"

namespace {

// Reads the built picture file with the game's own loaders, then marks each country on the map and
// compares snapshots of the whole plane. Picture 0 is the map, and 1 to 15 are the squares, whose
// first word is their width. Marking works on what is already drawn, so the map has to be on the
// plane before mark_country is called.
const std::string shipped_cg2 = std::string(DATA_BUILT_DIR) + "/rediz.cg2";
// The seeds in country_pos are relative to this corner: mark_country gets them unshifted, while
// the direct pixel checks add the corner themselves.
constexpr int MAP_X = 340;
constexpr int MAP_Y = 40;

std::vector<bool> plane_pixels() {
    std::vector<bool> px(640 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) px[y * 640 + x] = test_pixel(x, y) != 0;
    return px;
}

TEST(ShippedPictures, SquaresPreloadIntoTheirBuffers) {
    for (int n = 1; n <= 15; ++n) {
        int16_t buffer[PICTURE_WORDS];
        EXPECT_EQ(load_picture(shipped_cg2.c_str(), n, buffer), 1) << "picture " << n;
        EXPECT_EQ(buffer[0], 16) << "picture " << n << " is not 16 wide";
    }
}

TEST(ShippedPictures, MarkingACountryFillsItsOwnRegionOnly) {
    clear_plane();
    ASSERT_EQ(draw_picture_file(shipped_cg2.c_str(), 0, MAP_X, MAP_Y), 1);
    const std::vector<bool> map = plane_pixels();
    // The lowest set row of the bare map serves as the frame's bottom edge.
    int bottom = 0;
    for (int i = 0; i < 640 * 200; ++i)
        if (map[i]) bottom = std::max(bottom, i / 640);
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        SCOPED_TRACE("country " + std::to_string(c + 1));
        // Without a fresh map the previous country's fill would stay and count as part of this
        // one.
        clear_plane();
        draw_picture_file(shipped_cg2.c_str(), 0, MAP_X, MAP_Y);
        mark_country(country_pos[c].x, country_pos[c].y);
        const std::vector<bool> marked = plane_pixels();
        int added = 0;
        bool outside = false;
        for (int i = 0; i < 640 * 200; ++i) {
            if (marked[i] == map[i]) continue;
            ++added;
            int x = i % 640, y = i / 640;
            // Strictly inside the map's frame: a fill that reaches its edge has leaked.
            if (x <= MAP_X || y <= MAP_Y || x >= 639 || y >= bottom) outside = true;
        }
        EXPECT_GT(added, 20);
        EXPECT_FALSE(outside) << "the fill left the map";
        for (int o = 0; o < COUNTRY_COUNT; ++o) {
            if (o == c) continue;
            // Catches a fill that crosses a border but stays within the frame, which the outside
            // check cannot see.
            EXPECT_FALSE(test_pixel(MAP_X + country_pos[o].x, MAP_Y + country_pos[o].y))
                << "the fill reached the seed of country " << o + 1;
        }
        mark_country(country_pos[c].x, country_pos[c].y);
        EXPECT_EQ(plane_pixels(), marked) << "marking twice changed the map";
    }
}

}  // namespace
