// The command line both programs share: help, unknown options, malformed key scripts, and the
// headless host's way out when its script is used up.
#include <gtest/gtest.h>

#include <string>

#include "host/key_script.h"
#include "tests/support/run_program.h"

namespace {

TEST(Options, HelpUnknownAndMalformed) {
    std::string dir = fresh_dir("options");
    write_fixture_data(dir);
    struct Case {
        std::vector<std::string> options;
        std::string keys;
        int status;
        const char* in_output;  // expected in standard output or standard error
    } cases[] = {
        {{"--help"}, "", 0, "usage: rediz"},
        {{"--bogus"}, "", 2, "unknown option '--bogus'"},
        {{"--seed=4294967296"}, "", 2, "bad value"},
        {{"--seed=-1"}, "", 2, "bad value"},
        {{"--rows=24"}, "", 2, "bad value"},
        {{}, "1\n2\n<nokey>", 2, ":3: malformed key script"},
        // One key past what a script may hold: the limit is told, not a fault of the keys.
        {{}, "1\n" + std::string(KEY_SCRIPT_MAX, 'x'), 2, ":2: more than 1048576 keys"},
    };
    for (const Case& c : cases) {
        HeadlessRun run;
        run.dir = dir;
        run.keys = c.keys;
        run.options = c.options;
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, c.status) << c.in_output;
        EXPECT_NE((r.out + r.err).find(c.in_output), std::string::npos) << r.out << r.err;
    }
}

TEST(Options, ExhaustedScriptEndsWithStatus3AndTraceShowsEveryKeyAndPause) {
    std::string dir = fresh_dir("options-trace");
    write_fixture_data(dir);
    HeadlessRun run;
    run.dir = dir;
    run.keys = "x1";
    run.trace = true;
    run.options = {"--seed=5"};
    RunResult r = run_headless(run);
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.trace.find("== key 1: x\n"), std::string::npos);
    EXPECT_NE(r.trace.find("== key 2: 1\n"), std::string::npos);
    EXPECT_NE(r.trace.find("== key 3: END\n"), std::string::npos);
    // The dump is the screen at the end: the second title question.
    EXPECT_NE(r.screen.find(u8"コンピュータの性格は"), std::string::npos);
}

TEST(Options, RecordedKeysReplayToTheSameScreen) {
    std::string dir = fresh_dir("options-record");
    write_fixture_data(dir);
    HeadlessRun run;
    run.dir = dir;
    run.keys = "112<esc>3<enter>2";
    run.options = {"--seed=9", "--record=" + dir + "/rec.keys"};
    RunResult first = run_headless(run);
    HeadlessRun again;
    again.dir = dir;
    again.keys = read_file(dir + "/rec.keys");
    again.options = {"--seed=9"};
    RunResult second = run_headless(again);
    EXPECT_EQ(again.keys.rfind("# seed 9\n", 0), 0u) << again.keys;
    EXPECT_EQ(first.status, second.status);
    EXPECT_TRUE(screens_match(second.screen, first.screen));
}

TEST(Options, RecordWithoutASeedNamesTheOneTheGameDrewWith) {
    std::string dir = fresh_dir("options-record-noseed");
    write_fixture_data(dir);
    // Into the first month, so that the prices and the turn order on the dump depend on it.
    HeadlessRun run;
    run.dir = dir;
    run.keys = "1121<enter>1";
    run.options = {"--record=" + dir + "/rec.keys"};
    RunResult first = run_headless(run);
    std::string rec = read_file(dir + "/rec.keys");
    // The headless counter starts at 0 and nothing pauses before the game seeds.
    ASSERT_EQ(rec.rfind("# seed 0\n", 0), 0u) << rec;
    HeadlessRun again;
    again.dir = dir;
    again.keys = rec;
    again.options = {"--seed=0"};
    RunResult second = run_headless(again);
    EXPECT_EQ(first.status, second.status);
    EXPECT_TRUE(screens_match(second.screen, first.screen));
}

// An online game's seed is the server's 32 bits: the game draws with all of them (not their
// low byte), and a record of it replays.
TEST(Options, ASeedBeyondAByteSeedsWithAllItsBits) {
    std::string dir = fresh_dir("options-wide-seed");
    write_fixture_data(dir);
    auto first_month = [&](const std::string& seed, const std::string& record) {
        HeadlessRun run;
        run.dir = dir;
        run.keys = "1121<enter>1";
        run.options = {"--seed=" + seed};
        if (!record.empty()) run.options.push_back("--record=" + record);
        return run_headless(run);
    };
    RunResult wide = first_month("4294967295", dir + "/rec.keys"), low = first_month("255", "");
    EXPECT_EQ(wide.status, 3) << wide.err;
    EXPECT_FALSE(screens_match(wide.screen, low.screen)) << "the prices and the turn order follow the seed";
    EXPECT_EQ(read_file(dir + "/rec.keys").rfind("# seed 4294967295\n", 0), 0u);
    EXPECT_TRUE(screens_match(first_month("4294967295", "").screen, wide.screen));
}

}  // namespace
