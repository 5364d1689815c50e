// The shipped pictures through the game's own readers and its own marking of a country.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "ui/map_marks.h"
#include "ui/picture_file.h"
#include "frame/plane.h"

namespace {

const std::string shipped_cg2 = std::string(DATA_BUILT_DIR) + "/rediz.cg2";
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
    int bottom = 0;
    for (int i = 0; i < 640 * 200; ++i)
        if (map[i]) bottom = std::max(bottom, i / 640);
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        SCOPED_TRACE("country " + std::to_string(c + 1));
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
            EXPECT_FALSE(test_pixel(MAP_X + country_pos[o].x, MAP_Y + country_pos[o].y))
                << "the fill reached the seed of country " << o + 1;
        }
        mark_country(country_pos[c].x, country_pos[c].y);
        EXPECT_EQ(plane_pixels(), marked) << "marking twice changed the map";
    }
}

// The numbers' font, the map's own: rows of 3 pixels, bit 2 the left column; the 1 is only
// its middle column.
constexpr unsigned char DIGIT_ROWS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 2, 2, 2, 2}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Number n's plate as rows of set (1) and clear (0) pixels: a block one pixel larger than
// the digits all round and between them, with the digits cut out of it.
std::vector<std::vector<int>> plate_of(int n) {
    std::vector<int> digits = n >= 10 ? std::vector<int>{n / 10, n % 10} : std::vector<int>{n};
    std::vector<std::vector<int>> rows(7, std::vector<int>{1});
    for (int d : digits) {
        int w = d == 1 ? 1 : 3;
        for (int y = 0; y < 7; ++y) {
            for (int c = 0; c < w; ++c) {
                int col = w == 1 ? 1 : c;
                bool lit = y >= 1 && y <= 5 && ((DIGIT_ROWS[d][y - 1] >> (2 - col)) & 1);
                rows[y].push_back(lit ? 0 : 1);
            }
            rows[y].push_back(1);
        }
    }
    return rows;
}

TEST(ShippedPictures, EveryCountryShowsItsNumberAndStillFillsAroundIt) {
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        const int number = c + 1;
        const std::vector<std::vector<int>> plate = plate_of(number);
        const int w = static_cast<int>(plate[0].size());
        SCOPED_TRACE("country " + std::to_string(number));
        clear_plane();
        ASSERT_EQ(draw_picture_file(shipped_cg2.c_str(), 0, MAP_X, MAP_Y), 1);
        const std::vector<bool> map = plane_pixels();
        mark_country(country_pos[c].x, country_pos[c].y);
        const std::vector<bool> marked = plane_pixels();
        // The plate is found where the marked plane shows it exactly, with the fill of this
        // country on at least one pixel of the ring around it: the number sits inside the
        // region, and marking leaves its digits clear.
        int found = 0;
        for (int y = MAP_Y + 1; y + 7 < MAP_Y + 122; ++y)
            for (int x = MAP_X + 1; x + w < 640; ++x) {
                bool match = true;
                for (int py = 0; py < 7 && match; ++py)
                    for (int px = 0; px < w && match; ++px)
                        match = marked[(y + py) * 640 + x + px] == (plate[py][px] == 1) &&
                                map[(y + py) * 640 + x + px] == (plate[py][px] == 1);
                if (!match) continue;
                bool ring_filled = false;
                for (int py = -1; py <= 7; ++py)
                    for (int px = -1; px <= w; ++px) {
                        if (py >= 0 && py < 7 && px >= 0 && px < w) continue;
                        int i = (y + py) * 640 + x + px;
                        if (marked[i] && !map[i]) ring_filled = true;
                    }
                if (ring_filled) ++found;
            }
        EXPECT_EQ(found, 1) << "the number is missing, twice, or not inside its own region";
    }
}

}  // namespace
