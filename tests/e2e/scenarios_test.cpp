// Shipped scenarios as a player meets them: the list, a scenario started by name in a campaign
// folder of its own (its first year on the screen, its saved game apart from the others), and
// the names refused.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>

#include "tests/support/run_program.h"

namespace {

// Shipped data as the build lays it out: the default scenario, and one more in
// scenarios/s1570 whose file says it begins in 1570.
std::string shipped_data() {
    std::string data = fresh_dir("shipped");
    if (!copy_game_data(data)) return "";
    write_file(data + "/about.txt", u8"name: 1560\nyear: 1560\ntitle_ja: 一五六〇年\ntitle_en: The year 1560\n");
    std::string ini = read_file(data + "/REDIZ.INI");
    ini[64] = static_cast<char>(1570 & 0xff);
    ini[65] = static_cast<char>(1570 >> 8);
    std::string one = data + "/scenarios/s1570";
    EXPECT_EQ(system(("mkdir -p '" + one + "' '" + data + "/scenarios/Bad Name'").c_str()), 0);
    write_file(one + "/REDIZ.INI", ini);
    write_file(one + "/about.txt",
               u8"# a comment\nname: s1570\nyear: 1570\ntitle_ja: 元亀元年\ntitle_en: The year 1570\n"
               u8"about_en: later\nunknown: skipped\n");
    write_file(data + "/scenarios/Bad Name/REDIZ.INI", ini);  // a name --scenario could not take
    return data;
}

struct Home {
    std::string saved;
    bool had = false;
    explicit Home(const std::string& folder) {
        if (const char* v = getenv("REDIZ_HOME")) had = true, saved = v;
        setenv("REDIZ_HOME", folder.c_str(), 1);
    }
    ~Home() { had ? setenv("REDIZ_HOME", saved.c_str(), 1) : unsetenv("REDIZ_HOME"); }
};

RunResult play(const std::string& data, const std::vector<std::string>& more, const std::string& keys) {
    HeadlessRun run;
    run.dir = test_dir();
    run.keys = keys;
    run.options = {"--data=" + data, "--seed=1"};
    run.options.insert(run.options.end(), more.begin(), more.end());
    run.trace = true;
    return run_headless(run);
}

TEST(Scenarios, TheListNamesEveryShippedScenarioDefaultFirst) {
    std::string data = shipped_data();
    if (data.empty()) GTEST_SKIP() << "the game's data files are not built";
    Home home(fresh_dir("home"));
    RunResult ja = play(data, {"--scenarios"}, "");
    EXPECT_EQ(ja.status, 0) << ja.err;
    EXPECT_EQ(ja.out, u8"1560       1560  一五六〇年  (default)\n"
                      u8"s1570      1570  元亀元年\n"
                      u8"                 later\n");
    RunResult none = play(fresh_dir("empty"), {"--scenarios"}, "");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no scenario is shipped"), std::string::npos) << none.err;
}

TEST(Scenarios, AScenarioPlaysInItsOwnCampaignFolder) {
    std::string data = shipped_data();
    if (data.empty()) GTEST_SKIP() << "the game's data files are not built";
    std::string folder = fresh_dir("home");
    Home home(folder);
    // The default campaign has a saved game; the other scenario's campaign must not see it.
    RunResult first = play(data, {}, "");
    write_file(folder + "/rediz.sav", std::string(9940, '\0'));
    RunResult other = play(data, {"--scenario=s1570"}, "111");
    EXPECT_NE(other.trace.find(u8"ロードできません。"), std::string::npos) << other.screen;
    EXPECT_TRUE(read_file(folder + "/scenarios/s1570/REDIZ.INI") == read_file(data + "/scenarios/s1570/REDIZ.INI"));
    EXPECT_TRUE(file_exists(folder + "/scenarios/s1570/about.txt"));
    EXPECT_FALSE(file_exists(folder + "/scenarios/s1570/rediz.sav"));
    // A new game there begins in the scenario's year.
    RunResult chosen = play(data, {"--scenario=s1570"}, "1121<enter>1");
    EXPECT_NE(chosen.screen.find(u8"1570年 1月"), std::string::npos) << chosen.screen;
    // The default scenario's own name is the game folder itself.
    RunResult by_name = play(data, {"--scenario=1560"}, "112");
    EXPECT_NE(by_name.screen.find(u8"1560年 1月"), std::string::npos) << by_name.screen;
    EXPECT_EQ(names_in(folder + "/scenarios"), std::vector<std::string>{"s1570"});
}

// The clans' difficulty shipped beside a scenario is told in the history at the choice: every
// clan whose daimyo sits in the country named, then the one chosen; lines it cannot take and
// countries without their daimyo are left out.
TEST(Scenarios, TheClansDifficultyIsInTheHistoryAtTheChoice) {
    std::string data = shipped_data();
    if (data.empty()) GTEST_SKIP() << "the game's data files are not built";
    write_file(data + "/scenarios/s1570/difficulty.txt", "# measured\n2 easy\n8 very-hard\n31 easy\n9 bogus\n");
    Home home(fresh_dir("home"));
    RunResult shown = play(data, {"--scenario=s1570"}, "1122<enter><f1>");
    const char* expected =
        u8"大名家の難しさ (国 大名: 難しさ)\n"
        u8" 2 越後 上杉 謙信: やさしい\n"
        u8" 8 甲斐 武田 信玄: とても難しい\n"
        u8" 2 越後 上杉 謙信: やさしい\n";
    EXPECT_NE(shown.screen.find(expected), std::string::npos) << shown.screen;
}

TEST(Scenarios, NamesThatCannotBeTakenAreRefused) {
    std::string data = shipped_data();
    if (data.empty()) GTEST_SKIP() << "the game's data files are not built";
    Home home(fresh_dir("home"));
    struct Case {
        std::vector<std::string> options;
        int status;
        const char* says;
    } cases[] = {
        {{"--scenario=../s1570"}, 2, "bad value in '--scenario=../s1570'"},
        {{"--scenario="}, 2, "bad value"},
        {{"--scenario=Bad Name"}, 2, "bad value"},
        {{"--scenario=nope"}, 1, "no scenario 'nope' is shipped"},
        {{"--scenario=s1570", "x.ini"}, 2, "--scenario and a scenario file cannot go together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[0]);
        HeadlessRun run;
        run.dir = test_dir();
        run.options = {"--data=" + data, c.options[0]};
        if (c.options.size() > 1) run.args = {c.options[1]};
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
