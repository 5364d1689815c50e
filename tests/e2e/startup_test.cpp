// Start-up as the player meets it: the loading line, the title questions, the choice of a
// clan, a loaded game, and every start-up failure with its message and exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tables/game_state.h"
#include "game/save_file.h"
#include "tables/scenario_file.h"
#include "game/startup.h"
#include "tables/world.h"
#include "host/host.h"
#include "tests/support/run_program.h"
#include "frame/screen.h"

namespace {

// Runs the program headless in dir with a fixed seed, so each run repeats exactly. args carries
// the plain arguments, such as a scenario file; left empty, the program falls back on its default
// one.
RunResult start(const std::string& dir, const std::string& keys, std::vector<std::string> args = {}) {
    HeadlessRun run;
    run.dir = dir;
    run.keys = keys;
    run.options = {"--seed=1"};
    run.args = std::move(args);
    return run_headless(run);
}

// Pads with spaces to 40 columns so that what is appended starts in the right half of the row. It
// counts bytes, hence ASCII only, and the text must not exceed 40: the subtraction is unsigned and
// would wrap.
std::string pad40(const std::string& left_ascii) { return left_ascii + std::string(40 - left_ascii.size(), ' '); }

// The refusal names the file it could not read: the default one, or the one given (a path
// in the system's UTF-8, shown in the screen's characters).
TEST(StartUp, LoadingLineThenScenarioFailureNamingTheFile) {
    struct Case {
        std::vector<std::string> args;
        const char* row2;
    } cases[] = {
        {{}, u8">>>>>>>>>>>>>>>初期値ファイルを読めません (REDIZ.INI)"},
        {{u8"春/日本.ini"}, u8">>>>>>>>>>>>>>>初期値ファイルを読めません (春/日本.ini)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row2);
        std::string dir = fresh_dir("startup-noscenario");
        write_fixture_data(dir);
        // With the default file gone in both cases, the second also shows that the message names
        // the path given and not REDIZ.INI.
        unlink((dir + "/REDIZ.INI").c_str());
        RunResult r = start(dir, "", c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(screens_match(screen_row_range(r.screen, 0, 3),
                                  std::string(u8"Just a moment...\n\n") + c.row2 + "\n\n"));
    }
}

// The row of marks tells how far loading got: four whole pictures leave three marks, and the
// message then ends in 3. The missing file and "side0" end in the same message, so only that row
// tells them apart.
TEST(StartUp, PictureFileFailuresNameTheBufferOrTheSide) {
    struct Case {
        const char* name;
        int keep_pictures;  // how many pictures of the fixture file stay (-1: no file at all)
        const char* row2;
        const char* row3;
    } cases[] = {
        {"missing", -1, "...............", u8"REDIZ.CG2 にエラーがあります。0"},
        {"terrain", 4, ">>>............", u8"REDIZ.CG2 にエラーがあります。3"},
        {"side0", 12, ">>>>>>>>>>>....", u8"REDIZ.CG2 にエラーがあります。0"},
        {"side1", 14, ">>>>>>>>>>>>>..", u8"REDIZ.CG2 にエラーがあります。1"},
    };
    for (const Case& c : cases) {
        std::string dir = fresh_dir(std::string("startup-cg2-") + c.name);
        write_fixture_data(dir);
        std::string cg2 = read_file(dir + "/rediz.cg2");
        if (c.keep_pictures < 0) {
            unlink((dir + "/rediz.cg2").c_str());
        } else {  // cut the file after the kept pictures
            size_t pos = 0;
            for (int pic = 0; pic < c.keep_pictures; ++pic) {
                // A picture is a list of runs closed by a zero width. Each run is a 16-bit
                // little-endian width w, then two bytes for every started group of eight: w = 8 is
                // followed by 2 bytes, w = 9 by 4. The casts keep bytes above 127 from being
                // sign-extended. The walk has no end check, so the fixture must hold at least
                // keep_pictures pictures; pos ends just past the last kept one.
                for (;;) {
                    int w = static_cast<uint8_t>(cg2[pos]) | static_cast<uint8_t>(cg2[pos + 1]) << 8;
                    pos += 2;
                    if (w == 0) break;
                    pos += 2 * ((w - 1) / 8 + 1);
                }
            }
            write_file(dir + "/rediz.cg2", cg2.substr(0, pos));
        }
        RunResult r = start(dir, "");
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_TRUE(screens_match(screen_row_range(r.screen, 0, 3),
                                  std::string("Just a moment...\n\n") + c.row2 + "\n" + c.row3 + "\n"))
            << c.name;
    }
}

TEST(StartUp, BattlefieldFileIsCheckedBeforeAGameStarts) {
    std::string dir = fresh_dir("startup-nomap");
    write_fixture_data(dir);
    unlink((dir + "/rediz.map").c_str());
    // No keys are given: had the title been reached, the script would have run out and the status
    // would be 3, not 0.
    RunResult r = start(dir, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.screen.find(u8"REDIZ.MAP"), std::string::npos) << r.screen;
}

TEST(StartUp, TitleQuestionsIgnoreOtherKeysAndEscEnds) {
    std::string dir = fresh_dir("startup-title");
    write_fixture_data(dir);
    // Each script answers the earlier questions, then presses keys the current one does not take:
    // in "123<esc>", 1 and 2 answer speed and personality, and 3 leaves the load question
    // standing.
    struct Case {
        const char* keys;
        const char* question;
    } cases[] = {
        {"x9<esc>", u8"メッセージ速度は(fast=1/slow=2)"},
        {"1a<esc>", u8"コンピュータの性格は(保守的=1/好戦的=2)"},
        {"123<esc>", u8"セーブデータをロードしますか(Yes=1/No=2)"},
    };
    for (const Case& c : cases) {
        RunResult r = start(dir, c.keys);
        EXPECT_EQ(r.status, 0) << c.keys;
        EXPECT_EQ(screen_row_range(r.screen, 22, 22), std::string(21, ' ') + c.question + "\n") << c.keys;
    }
}

TEST(StartUp, NewGameChoosesTheClansHomeAndAsksForConfirmation) {
    std::string dir = fresh_dir("startup-newgame");
    write_fixture_data(dir);
    // Country 5 is held by a castle lord of the clan of country 9: the choice goes to 9.
    RunResult r = start(dir, "112<esc>5<enter>");
    EXPECT_EQ(r.status, 3);  // the script ends at the confirmation
    std::string expected = pad40("==<<   d o d o d UD   >>==") + u8"<1560年 1月>\n" +
                           std::string(40, ' ') + u8"米0.0 兵0.0\n\n" + u8"何国にしますか\n->5\n" +
                           u8"氏09 殿で良いですか(Yes=1/No=2)\n->\n";
    EXPECT_TRUE(screens_match(screen_row_range(r.screen, 0, 6), expected));
}

TEST(StartUp, AnsweringNoStartsTheChoiceOverAndEscOnlyAsksAgain) {
    std::string dir = fresh_dir("startup-again");
    write_fixture_data(dir);
    // Esc at the confirmation is no answer; the 2 after it is the No. The blank last row shows
    // that the confirmation was wiped and the country is asked for afresh.
    RunResult r = start(dir, "1125<enter><esc>2");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(screens_match(screen_row_range(r.screen, 3, 5), u8"何国にしますか\n->\n\n"));
}

// In-process: the title screen's effect on the game state.
class TitleScreen : public ::testing::Test {
  protected:
    std::string dir, old_cwd;
    // The game opens its files by relative name, so the process moves into the fixture folder. The
    // scenario is read into the global game state, which the tests then change or copy.
    void SetUp() override {
        char buf[4096];
        old_cwd = getcwd(buf, sizeof buf) ? buf : ".";
        dir = fresh_dir("startup-inprocess");
        write_fixture_data(dir);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ASSERT_EQ(read_scenario("REDIZ.INI"), 1);
    }
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    void TearDown() override { ASSERT_EQ(chdir(old_cwd.c_str()), 0); }
};

TEST_F(TitleScreen, LoadedGameKeepsTheChosenSpeedAndTakesThePersonalityFromTheFile) {
    // Builds a save by hand from the scenario's own countries and bushos. The fields are packed
    // without alignment (a double at offset 4), hence memcpy; the temper fills the last two bytes,
    // 9938 and 9939.
    std::string save(SAVE_FILE_SIZE, '\0');
    int16_t y = 1570, m = 3, temper = 1;
    double rr = 1.1, sr = 1.9;
    std::memcpy(&save[0], &y, 2);
    std::memcpy(&save[2], &m, 2);
    std::memcpy(&save[4], &rr, 8);
    std::memcpy(&save[12], &sr, 8);
    std::memcpy(&save[20], game.countries, sizeof game.countries);
    std::memcpy(&save[2300], game.bushos, sizeof game.bushos);
    std::memcpy(&save[9938], &temper, 2);
    write_file(dir + "/rediz.sav", save);
    ASSERT_TRUE(headless_host_open_script("211"));
    init_game_values();
    EXPECT_EQ(title_screen(), 1);
    EXPECT_EQ(game.message_delay, 20);
    // The script answered 1 to the personality question, while in the next test it is answer 2
    // that gives 1, so this 1 is the file's.
    EXPECT_EQ(game.ai_temper, 1);
    EXPECT_EQ(game.year, 1570);
    EXPECT_EQ(game.month, 3);
}

TEST_F(TitleScreen, MissingSaveSaysSoAndGoesOnWithANewGame) {
    // Fast, warlike, load: with no save the load fails, and the remaining keys pick country 1 and
    // confirm it.
    ASSERT_TRUE(headless_host_open_script("1211<enter>1"));
    init_game_values();
    EXPECT_EQ(title_screen(), 1);
    EXPECT_EQ(game.message_delay, 10);
    EXPECT_EQ(game.ai_temper, 1);
    EXPECT_EQ(game.countries[0].is_player, 1);
    EXPECT_EQ(game.countries[0].control, 1);
    // The sum catches a choice that marks other countries as the player's too.
    int players = 0;
    for (const Country& c : game.countries) players += c.is_player;
    EXPECT_EQ(players, 1);
}

TEST_F(TitleScreen, ChoosingAHeldCountryGivesTheWholeClanButControlOnlyAtHome) {
    // Index is country number less one: 8 is country 9, 4 is country 5. Both start at 2, so the
    // home's change to 1 and the held country's unchanged 2 can be told apart.
    game.countries[8].control = 2;
    game.countries[4].control = 2;
    ASSERT_TRUE(headless_host_open_script("1125<enter>1"));
    init_game_values();
    EXPECT_EQ(title_screen(), 1);
    EXPECT_EQ(game.countries[8].is_player, 1);  // 相模, the home
    EXPECT_EQ(game.countries[8].control, 1);
    EXPECT_EQ(game.countries[4].is_player, 1);  // 武蔵, held by the clan
    EXPECT_EQ(game.countries[4].control, 2);
}

}  // namespace
