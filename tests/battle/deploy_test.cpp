// The battlefield file and the placing of both armies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

#include "battle/war.h"
#include "tests/battle/battle_world.h"

namespace {

// Checks that deploy_units() puts two armies on separate, legal squares, and that battlefield
// files are accepted, refused, loaded and kept as a war needs. The placement tests build a world
// with armies(), then set terrain, entry side and seed, deploy, and let expect_sound_deployment()
// read the shared battle state. That order matters, since armies() begins with a reset of the
// world. The file tests use a scratch directory, and cases that end the program or keep a file in
// memory run in a child process.
const char* const plain_rows[8] = {
    "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
    "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
};

// An army of n generals for each side; the defender's in country 1.
void armies(int attackers, int defenders) {
    reset_world();
    open_keys("");
    // Room for ten generals a side; a larger count would write past these arrays.
    int a[10], d[10];
    for (int i = 0; i < attackers; ++i) a[i] = add_general(0, RANK_GENERAL, UNIT_FOOT, 30);
    for (int i = 0; i < defenders; ++i) d[i] = add_general(1, RANK_GENERAL, UNIT_FOOT, 30);
    // The sides start empty because an initializer list cannot take a count known only at run
    // time; the members are filled in below. last_member is an index, so an army of five ends at
    // 4.
    set_side(0, 0, 100, {});
    set_side(1, 1, 100, {});
    for (int i = 0; i < attackers; ++i) battle.war_sides[0].members[i] = static_cast<int16_t>(a[i]);
    for (int i = 0; i < defenders; ++i) battle.war_sides[1].members[i] = static_cast<int16_t>(d[i]);
    battle.war_sides[0].last_member = static_cast<int16_t>(attackers - 1);
    battle.war_sides[1].last_member = static_cast<int16_t>(defenders - 1);
}

// Every unit on its own square, on ground it may stand on (the keep only for the
// defender's commander).
void expect_sound_deployment() {
    std::set<std::pair<int, int>> seen;
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j <= battle.war_sides[side].last_member; ++j) {
            int x = battle.war_sides[side].unit_x[j], y = battle.war_sides[side].unit_y[j];
            // A fatal assertion leaves this helper at once, so terrain_at() is not asked about a
            // square off the grid.
            ASSERT_TRUE(on_grid(x, y)) << side << "/" << j;
            EXPECT_TRUE(seen.insert({x, y}).second) << "two units on " << x << "," << y;
            int code = terrain_at(x, y);
            // The defender's commander may stand on the keep, so his ground is not checked; his
            // square is already in seen, so sharing it still fails.
            if (side == 1 && j == 0) continue;
            EXPECT_TRUE(code == 0 || code == 1 || code == 2 || code == 4)
                << side << "/" << j << " on code " << code;
        }
}

// Column order means x in the outer loop: the keeps come as (1, 7), (7, 1), (12, 2), (12, 4), and
// the last wins. Row by row the last would be (1, 7), so the result tells the two orders apart.
TEST(DeployUnits, TheCommanderTakesTheLastKeepInColumnOrder) {
    armies(1, 1);
    const char* const rows[8] = {
        "0000000000000000", "0000000700000000", "0000000000007000", "0000000000000000",
        "0000000000007000", "0000000000000000", "0000000000000000", "0700000000000000",
    };
    set_map(0, rows);
    deploy_units();
    EXPECT_EQ(battle.war_sides[1].unit_x[0], 12);
    EXPECT_EQ(battle.war_sides[1].unit_y[0], 4);
}

TEST(DeployUnits, DefendersStandAroundTheKeepWithinThreeSteps) {
    for (unsigned seed = 0; seed < 20; ++seed) {
        armies(5, 5);
        // The grid is indexed by map, x, y: this is column 8, row 4 of the field. Three steps from
        // there reach columns 5 to 11 and rows 1 to 7, so the map's edge cuts no ring.
        battle.battle_grid[0][8][4] = TERRAIN_KEEP;
        game_srand(seed);
        deploy_units();
        expect_sound_deployment();
        for (int j = 1; j <= 4; ++j) {
            int ddx = battle.war_sides[1].unit_x[j] - 8, ddy = battle.war_sides[1].unit_y[j] - 4;
            EXPECT_LE(std::max(std::abs(ddx), std::abs(ddy)), 3);
            // ring r offers only the 8 keypad directions at distance r
            EXPECT_TRUE(ddx == 0 || ddy == 0 || std::abs(ddx) == std::abs(ddy)) << ddx << "," << ddy;
        }
    }
}

// The entry bands are two squares deep, so N means rows 0 and 1. The two cases on map 1 give E and
// S yet expect columns 0 and 1: the letter has no say on the castle map.
TEST(DeployUnits, TheAttackerEntersByItsEdgeAndOnTheCastleMapFromTheWest) {
    struct {
        char side;
        int map, x0, x1, y0, y1;
    } cases[] = {{'N', 0, 0, 15, 0, 1}, {'S', 0, 0, 15, 6, 7}, {'E', 0, 14, 15, 0, 7},
                 {'W', 0, 0, 1, 0, 7},  {'E', 1, 0, 1, 0, 7},  {'S', 1, 0, 1, 0, 7}};
    for (auto& c : cases)
        for (unsigned seed = 0; seed < 10; ++seed) {
            armies(5, 3);
            battle.battle_grid[c.map][8][4] = TERRAIN_KEEP;
            battle.battle_map = static_cast<int16_t>(c.map);
            game.entry_side = c.side;
            game_srand(seed);
            deploy_units();
            expect_sound_deployment();
            for (int j = 0; j <= 4; ++j) {
                int x = battle.war_sides[0].unit_x[j], y = battle.war_sides[0].unit_y[j];
                EXPECT_TRUE(x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1)
                    << c.side << " map " << c.map << ": " << x << "," << y;
            }
        }
}

// Land is columns 0 and 1 of rows 0 to 2, with the keep at (0, 1). The commander takes the keep
// and three defenders take plain squares, which leaves 5 - 3 = 2 for the two attackers.
TEST(DeployUnits, TheAttackerNeverStandsOnADefender) {
    // The west band has room for exactly the attackers once the defenders take theirs.
    const char* const rows[8] = {
        "0033333333333333", "7033333333333333", "0033333333333333", "3333333333333333",
        "3333333333333333", "3333333333333333", "3333333333333333", "3333333333333333",
    };
    for (unsigned seed = 0; seed < 20; ++seed) {
        armies(2, 4);
        set_map(0, rows);
        game.entry_side = 'W';
        game_srand(seed);
        deploy_units();
        expect_sound_deployment();
    }
}

TEST(DeployUnits, FallsBackToTheNearestFreeSquareWhenRingsAndBandsAreFull) {
    // No keep; a single field of land in the east and water everywhere else: the commander
    // goes nearest the middle, the others around him, the attacker as near its band as it can.
    const char* const rows[8] = {
        "3333333333333333", "3333333333333333", "3333333333000003", "3333333333000003",
        "3333333333000003", "3333333333333333", "3333333333333333", "3333333333333333",
    };
    for (unsigned seed = 0; seed < 5; ++seed) {
        armies(3, 6);
        set_map(0, rows);
        game.entry_side = 'W';
        game_srand(seed);
        deploy_units();
        expect_sound_deployment();
        // Land covers columns 10 to 14 of rows 2 to 4. Column 10 is nearest the middle, and the
        // expected row 2 also fixes which of its three squares the commander gets.
        EXPECT_EQ(battle.war_sides[1].unit_x[0], 10);
        EXPECT_EQ(battle.war_sides[1].unit_y[0], 2);
        // Defenders may already fill column 10, so column 11 is accepted too.
        EXPECT_LE(battle.war_sides[0].unit_x[0], 11) << "nearest to the west band";
    }
}

// The keep is at (7, 3) and water fills columns 4 to 10, so rings up to distance 3 offer no
// ground. The nearest land, columns 3 and 11, is four away.
TEST(DeployUnits, RingsWithoutLandAroundTheKeepStillPlaceEveryone) {
    // Ring squares of the keep are all water; land lies four columns away.
    const char* const rows[8] = {
        "0000333333300000", "0000333333300000", "0000333333300000", "0000333733300000",
        "0000333333300000", "0000333333300000", "0000333333300000", "0000333333300000",
    };
    armies(2, 5);
    set_map(0, rows);
    deploy_units();
    expect_sound_deployment();
    EXPECT_EQ(battle.war_sides[1].unit_x[0], 7);
}

// The map has a keep and both armies are complete, so the entry letter is what stops the
// deployment.
TEST(DeployUnitsDeath, AnUnknownEntryLetterEndsTheProgram) {
    EXPECT_EXIT(
        {
            armies(1, 1);
            battle.battle_grid[0][8][4] = TERRAIN_KEEP;
            game.entry_side = 'X';
            deploy_units();
        },
        ::testing::ExitedWithCode(255), "");
}

TEST(BattlefieldFile, SoundShortAndMalformedFiles) {
    std::string dir = fresh_dir("battlefield-check");
    InDir in(dir);
    char msg[160];
    EXPECT_EQ(check_battlefield_file(msg, sizeof msg), 0);
    EXPECT_NE(std::string(msg).find("REDIZ.MAP"), std::string::npos);
    std::string good = battlefield_file(0, plain_rows, plain_rows);
    write_file("rediz.map", good);
    EXPECT_EQ(check_battlefield_file(msg, sizeof msg), 1);
    // A good file is 30 countries x 2 maps x 128 squares = 7680 bytes. One byte less is refused
    // here and one byte more below.
    write_file("rediz.map", good.substr(0, 7679));
    EXPECT_EQ(check_battlefield_file(msg, sizeof msg), 0);
    write_file("rediz.map", good + '\0');
    EXPECT_EQ(check_battlefield_file(msg, sizeof msg), 0);
    std::string bad = good;
    // Byte 3 of country 5's record, 256 x 5 + 3 = 1283. The size stays right, so the refusal comes
    // from the value 9.
    bad[256 * 5 + 3] = 9;
    write_file("rediz.map", bad);
    EXPECT_EQ(check_battlefield_file(msg, sizeof msg), 0);
}

// Country 29's record starts at byte 29 x 256 = 7424 and ends the file. The eight corners carry
// eight different codes, so a mirrored map or an exchange of field and castle would show.
TEST(BattlefieldFile, TheLastCountryReadsTheLastRecord) {
    std::string dir = fresh_dir("battlefield-last");
    InDir in(dir);
    const char* const field[8] = {
        "1000000000000002", "0000000000000000", "0000000000000000", "0000000000000000",
        "0000000000000000", "0000000000000000", "0000000000000000", "4000000000000008",
    };
    const char* const castle[8] = {
        "6000000000000005", "0000000000000000", "0000000000000000", "0000000000000000",
        "0000000000000000", "0000000000000000", "0000000000000000", "7000000000000003",
    };
    write_file("rediz.map", battlefield_file(29, field, castle));
    reset_world();
    open_keys("");
    battle.war_sides[1].country = 29;
    load_battle_maps();
    EXPECT_EQ(battle.battle_grid[0][0][0], 1);
    EXPECT_EQ(battle.battle_grid[0][15][0], 2);
    EXPECT_EQ(battle.battle_grid[0][0][7], 4);
    EXPECT_EQ(battle.battle_grid[0][15][7], 8);
    EXPECT_EQ(battle.battle_grid[1][0][0], 6);
    EXPECT_EQ(battle.battle_grid[1][15][0], 5);
    EXPECT_EQ(battle.battle_grid[1][0][7], 7);
    EXPECT_EQ(battle.battle_grid[1][15][7], 3);
}

TEST(BattlefieldFileDeath, AMissingFileEndsTheProgramWithStatusZero) {
    std::string dir = fresh_dir("battlefield-missing");
    EXPECT_EXIT(
        {
            InDir in(dir);
            reset_world();
            open_keys("");
            battle.war_sides[1].country = 3;
            load_battle_maps();
        },
        ::testing::ExitedWithCode(0), "");
}

// The battlefields are read and checked once, before a game starts, and kept: a file removed,
// broken or replaced during play changes no battle and ends no game.
TEST(BattlefieldFileDeath, AFileChangedAfterTheCheckIsNotReadAgain) {
    const char* const field[8] = {
        "1000000000000002", "0000000000000000", "0000000000000000", "0000000000000000",
        "0000000000000000", "0000000000000000", "0000000000000000", "4000000000000008",
    };
    std::string good = battlefield_file(3, field, plain_rows);
    std::string broken = good;
    // Country 3's record starts at byte 768, so the bad square lies in the very record this battle
    // loads.
    broken[256 * 3 + 5] = 9;
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"removed", [] { std::remove("rediz.map"); }},
        {"broken", [&] { write_file("rediz.map", broken); }},
        {"cut short", [&] { write_file("rediz.map", good.substr(0, 100)); }},
        {"other battlefields", [] { write_file("rediz.map", battlefield_file(3, plain_rows, plain_rows)); }},
    };
    // Each case runs in its own child, so battlefields kept in memory by one do not reach the
    // next. Status 1 means the good file was not kept, 2 that a different battlefield was loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("battlefield-changed");
        write_file(dir + "/rediz.map", good);
        // Status 42: the battle was set on the battlefield of the checked file.
        EXPECT_EXIT(
            {
                InDir in(dir);
                char msg[160];
                if (!keep_battlefield_file(msg, sizeof msg)) std::_Exit(1);
                c.change();
                reset_world();
                open_keys("");
                battle.war_sides[1].country = 3;
                load_battle_maps();
                bool same = battle.battle_grid[0][0][0] == 1 && battle.battle_grid[0][15][0] == 2 &&
                            battle.battle_grid[0][0][7] == 4 && battle.battle_grid[0][15][7] == 8 &&
                            battle.battle_grid[1][0][0] == 0;
                std::_Exit(same ? 42 : 2);
            },
            ::testing::ExitedWithCode(42), "");
    }
}

}  // namespace
