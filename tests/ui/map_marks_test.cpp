// Marks on the strategic map and the date header: the fill covers exactly its closed region,
// marking twice changes nothing, a full seed stack drops seeds without leaving the region,
// and the header brings back the bare map with the date and prices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tables/game_state.h"
#include "tables/world.h"
#include "host/host.h"
#include "tests/support/foundation_fixture.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "ui/picture_file.h"
#include "frame/plane.h"
#include "frame/screen.h"

namespace {

// A small map: a winding region around (1, 1), a closed box inside it, and a wall that
// the fill must not cross.
const Art map = {{
    "####################",
    "#.......#..........#",
    "#.#####.#.########.#",
    "#.#...#.#.#......#.#",
    "#.#.#.#.#.#.####.#.#",
    "#.#.#...#.#.#..#.#.#",
    "#.#.#####.#.####.#.#",
    "#.#......##......#.#",
    "#.################.#",
    "#........#.........#",
    "####################",
}};
constexpr int MAP_W = 20, MAP_H = 11;

// The region that holds (x, y): the clear pixels reached through clear neighbours.
std::vector<std::string> filled(const Art& a, int x, int y) {
    std::vector<std::string> r = a.rows;
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        if (py < 0 || py >= static_cast<int>(r.size()) || px < 0 || px >= static_cast<int>(r[0].size()) ||
            r[static_cast<size_t>(py)][static_cast<size_t>(px)] == '#')
            continue;
        r[static_cast<size_t>(py)][static_cast<size_t>(px)] = '#';
        todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    return r;
}

class MapMarks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        std::string dir = fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ASSERT_EQ(headless_host_open_script(""), 1);
        write_file(PICTURE_FILE, encode_pictures({map}));
        clear_plane();
    }
    void TearDown() override {
        if (chdir(old_dir) != 0) ADD_FAILURE() << "cannot return to " << old_dir;
    }
    static std::vector<std::string> on_map() { return plane_rows(340, 40, MAP_W, MAP_H); }
    char old_dir[1024];
};

std::string row_text(int row) {
    char buf[256];
    screen_row_utf8(row, buf, sizeof buf);
    return buf;
}

TEST_F(MapMarks, FillsExactlyTheClosedRegion) {
    ASSERT_EQ(draw_picture_file(PICTURE_FILE, 0, 340, 40), 1);
    mark_country(1, 1);
    std::vector<std::string> once = filled(map, 1, 1);
    ASSERT_NE(once, map.rows);
    EXPECT_EQ(on_map(), once);
    EXPECT_EQ(once[5][13], '.') << "the box inside stays a region of its own";
    EXPECT_EQ(once[1][10], '.') << "the region behind the wall stays";

    mark_country(1, 1);  // marking twice does nothing more
    EXPECT_EQ(on_map(), once);
    mark_country(0, 0);  // a seed on a border pixel does nothing
    EXPECT_EQ(on_map(), once);

    mark_country(13, 5);
    std::vector<std::string> both = once;
    both[5][13] = both[5][14] = '#';
    EXPECT_EQ(on_map(), both);
}

TEST_F(MapMarks, FullSeedStackDropsSeedsButStaysInItsRegion) {
    // The whole plane as one region: clear rows between rows with every other pixel set, so
    // each span leaves hundreds of seeds and the stack overflows at once.
    for (int y = 1; y < PLANE_H; y += 2)
        for (int x = 0; x < PLANE_W; x += 2) plot_pixel(x, y, PLOT_SET);
    mark_country(1 - 340, 0 - 40);
    int left_clear = 0;
    for (int y = 0; y < PLANE_H; ++y)
        for (int x = 0; x < PLANE_W; ++x) {
            if (y % 2 == 1 && x % 2 == 0) {
                ASSERT_TRUE(lit(x, y));
            }
            if (!lit(x, y)) ++left_clear;
        }
    EXPECT_TRUE(lit(0, 0));
    EXPECT_TRUE(lit(639, 0));
    EXPECT_GT(left_clear, 0) << "with every seed kept the whole plane would be filled";
}

TEST_F(MapMarks, DateHeaderShowsTheBareMapDateAndPrices) {
    game.year = 1560;
    game.month = 3;
    game.rice_rate = 0.8;
    game.soldier_rate = 1.5;
    write_at(0, 5, "LEFT");
    write_at(60, 10, "RIGHT");
    draw_picture_file(PICTURE_FILE, 0, 340, 40);
    mark_country(1, 1);
    set_cursor(20, 20);
    draw_date_header();
    EXPECT_EQ(on_map(), map.rows) << "the marks are gone";
    EXPECT_EQ(row_text(0), std::string(40, ' ') + u8"<1560年 3月>");
    EXPECT_EQ(row_text(1), std::string(40, ' ') + u8"米0.8 兵1.5");
    EXPECT_EQ(row_text(5), "LEFT");
    EXPECT_EQ(row_text(10), "");
    EXPECT_EQ(screen.cursor_col, 0);
    EXPECT_EQ(screen.cursor_row, 3);

    unlink(PICTURE_FILE);  // without the picture file the date and prices still show
    game.year = 1601;
    game.month = 12;
    draw_date_header();
    EXPECT_EQ(on_map(), std::vector<std::string>(MAP_H, std::string(MAP_W, '.')));
    EXPECT_EQ(row_text(0), std::string(40, ' ') + u8"<1601年12月>");
}

}  // namespace
