// The player's target cursor and the commands' refusals, on small hand-made battlefields.
#include <gtest/gtest.h>

#include "battle/battle_commands.h"
#include "tests/battle/battle_world.h"
#include "tests/support/run_program.h"

namespace {

// A range of 0 lets the cursor go one square from the unit, 1 lets it go two. A result of 0 means
// a square was chosen, 1 that the choice was cancelled or refused; the offsets are checked in both
// cases.
struct PickCase {
    const char* name;
    int x, y, range;
    const char* keys;
    int between_x, between_y, between_code;  // one square of terrain set before picking
    int expect_result, expect_dx, expect_dy;
};

// Digits move as on a numeric keypad, with rows growing southward. "7773" at range 1 stops at (-2,
// -2) and then comes back to (-1, -1). "22" from row 6 reaches row 7, then leaves the grid, so the
// offset returns to 0 and confirming it cancels. "663" ends on (2, 1), whose half is (1, 0), so
// the wall on (6, 3) blocks; at (1, 1) the half is (0, 0), the unit's own square.
const PickCase pick_cases[] = {
    {"one step east", 5, 3, 0, "6<enter>", 0, 0, 0, 0, 1, 0},
    {"melee reach stops at one square", 5, 3, 0, "666<enter>", 0, 0, 0, 0, 1, 0},
    {"gun reach stops at two squares", 5, 3, 1, "6666<space>", 0, 0, 0, 0, 2, 0},
    {"diagonal keys move both offsets", 5, 3, 1, "7773<enter>", 0, 0, 0, 0, -1, -1},
    {"'5' and other keys are ignored", 5, 3, 0, "5x2<enter>", 0, 0, 0, 0, 0, 1},
    {"confirming the unit's own square cancels", 5, 3, 0, "<enter>", 0, 0, 0, 1, 0, 0},
    {"escape cancels", 5, 3, 0, "6<esc>", 0, 0, 0, 1, 1, 0},
    {"a step over the east edge resets the column", 15, 3, 0, "6<enter>", 0, 0, 0, 1, 0, 0},
    {"only the offset that leaves the grid is reset", 0, 0, 0, "1<enter>", 0, 0, 0, 0, 0, 1},
    {"past the south edge the row goes back to the unit's", 5, 6, 1, "22<enter>", 0, 0, 0, 1, 0, 0},
    {"a forest between blocks a shot at two", 5, 3, 1, "66<enter>", 6, 3, TERRAIN_FOREST, 1, 2, 0},
    {"a gate between blocks it", 5, 3, 1, "99<enter>", 6, 2, TERRAIN_GATE, 1, 2, -2},
    {"a low hill between does not", 5, 3, 1, "66<enter>", 6, 3, TERRAIN_HILL, 0, 2, 0},
    {"the half offset is truncated toward zero", 5, 3, 1, "663<enter>", 6, 3, TERRAIN_WALL, 1, 2, 1},
    {"a forest next to the unit blocks nothing", 5, 3, 1, "6<enter>", 6, 3, TERRAIN_FOREST, 0, 1, 0},
    {"a mountain on the unit's own square blocks nothing at one", 5, 3, 1, "3<enter>", 5, 3,
     TERRAIN_MOUNTAIN, 0, 1, 1},
};

TEST(PickSquare, CursorKeysLimitsAndLineOfFire) {
    for (const PickCase& c : pick_cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        open_keys(c.keys);
        set_side(0, 0, 100, {add_general(0, RANK_GENERAL, UNIT_GUN, 50)});
        set_side(1, 1, 100, {add_general(1, RANK_LORD, UNIT_FOOT, 50)});
        put_unit(0, 0, c.x, c.y);
        put_unit(1, 0, 12, 0);
        // Terrain goes on map 0, the open field, after reset_world, so no case inherits another's
        // obstacle.
        battle.battle_grid[0][c.between_x][c.between_y] = static_cast<int8_t>(c.between_code);
        battle.cur_side = 0;
        battle.cur_unit = 0;
        // 9 is out of the cursor's reach, so a pick_square that left an offset unset would fail
        // the case.
        int16_t dx = 9, dy = 9;
        EXPECT_EQ(pick_square(c.x, c.y, &dx, &dy, c.range), c.expect_result);
        EXPECT_EQ(dx, c.expect_dx);
        EXPECT_EQ(dy, c.expect_dy);
    }
}

TEST(PickSquare, ShowsTheTerrainAndTheUnitUnderTheCursor) {
    reset_world();
    open_keys_traced("6<esc>");
    set_side(0, 0, 100, {add_general(0, RANK_GENERAL, UNIT_GUN, 50, 50, 50, 100, "鉄砲 衆")});
    set_side(1, 1, 100, {add_general(1, RANK_LORD, UNIT_FOOT, 7, 50, 50, 100, "守将 某")});
    put_unit(0, 0, 5, 3);
    put_unit(1, 0, 6, 3);
    // A town under the enemy makes its terrain line differ from the plain under the picking unit,
    // so the two screens can't be mistaken for each other.
    battle.battle_grid[0][6][3] = TERRAIN_TOWN;
    battle.cur_side = 0;
    battle.cur_unit = 0;
    int16_t dx, dy;
    EXPECT_EQ(pick_square(5, 3, &dx, &dy, 0), 1);
    std::string trace = traced_screens();
    // The text before the first marker is the screen as it stood when the first key was awaited.
    // The second marker is needed only to prove that another screen followed.
    size_t first = trace.find("== key 1:"), second = trace.find("== key 2:");
    ASSERT_NE(second, std::string::npos) << trace;
    // Waiting for the first key the cursor is on the unit itself; then on the enemy.
    std::string on_self = screen_row_range(trace.substr(0, first), 23, 24);
    // The inner find counts from the first marker, so first is added back; the + 1 skips the
    // marker's line, leaving the rows to be counted from the top of the screen.
    std::string on_enemy = screen_row_range(trace.substr(first + trace.substr(first).find('\n') + 1), 23, 24);
    EXPECT_NE(on_self.find(u8"--      平地--"), std::string::npos) << on_self;
    // The name takes seven cells, three double-width characters and a blank, and nine blanks fill
    // it up to 16; the soldiers are right-aligned in four.
    EXPECT_NE(on_self.find(u8"鉄砲 衆" + std::string(9, ' ') + "(  50)"), std::string::npos) << on_self;
    EXPECT_NE(on_enemy.find(u8"--        町--"), std::string::npos) << on_enemy;
    EXPECT_NE(on_enemy.find(u8"守将 某" + std::string(9, ' ') + "(   7)"), std::string::npos) << on_enemy;
    EXPECT_EQ(screen_row_range(screen_text(), 24, 24).find_first_not_of(" \n"), std::string::npos)
        << "the unit line is blanked after each key";
}

}  // namespace
