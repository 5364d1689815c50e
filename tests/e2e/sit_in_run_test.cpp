// Sit-ins in a hot-seat key script, as an online game's log replays them: a player away has his
// turns, his defence and his battle played by the computer and is asked for no key until he is
// back; one who goes away in the middle of his turn has it ended; a resignation is for good, and
// the game ends once every player has resigned; everybody reads each in the history; and a
// recording of such a game replays to the same save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

// The screens of a trace, each after the key that led to it: "== key N: K" and the screen the
// next key was taken from.
std::vector<std::string> trace_screens(const std::string& trace) {
    std::vector<std::string> screens;
    size_t at = 0;
    while ((at = trace.find("== key ", at)) != std::string::npos) {
        size_t next = trace.find("== key ", at + 1);
        screens.push_back(trace.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return screens;
}

// The screens one piece of a trace holds: the one its key was taken from and those of the
// pauses that followed.
std::vector<std::string> screens_between_events(const std::string& piece) {
    std::vector<std::string> screens;
    for (size_t at = piece.find('\n') + 1, end; at < piece.size(); at = end + 1) {
        end = piece.find("\n== ", at);
        if (end == std::string::npos) end = piece.size();
        screens.push_back(piece.substr(at, end - at));
        end = piece.find('\n', end + 1);
        if (end == std::string::npos) break;
    }
    return screens;
}

bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

// The key a screen of the trace follows, "<away 2>" for "== key 12: <away 2>".
std::string key_of(const std::string& screen) {
    size_t colon = screen.find(": ");
    return screen.substr(colon + 2, screen.find('\n') - colon - 2);
}

RunResult play(const std::string& dir, const std::string& keys, const std::string& record = "") {
    HeadlessRun run;
    run.dir = dir;
    run.keys = keys;
    run.options = {"--seed=1", "--players=2"};
    if (!record.empty()) run.options.push_back("--record=" + record);
    run.trace = true;
    run.guard_seconds = 60;
    return run_headless(run);
}

const std::string HAND_OVER_TO_2 = u8"プレイヤー2（氏02 殿）に";
const std::string HAND_OVER_TO_1 = u8"プレイヤー1（氏01 殿）に";
const std::string AWAY_2 = u8"プレイヤー2（氏02 殿）は不在：コンピュータが代わりに指揮する";
const std::string BACK_2 = u8"プレイヤー2（氏02 殿）が戻った";
const std::string CLANS = "1121<enter>12<enter>1";  // the title, then each player's clan
// Player 2 away from the first month: player 1 attacks his 越後 (the daimyo alone, 50 rice,
// a castle lord left at home) and withdraws at his first action; February and March rest, and
// player 2 comes back while March's menu waits. His 上野 goes to war; away again while the
// target is asked for, his turn is over, and April begins with player 1's hand-over. The
// history is opened after each sit-in.
const std::string AWAY_AND_BACK = CLANS +
                                  "<away 2><f1><esc><space>532<enter><space><esc>50<enter>1<space>41<enter>" +
                                  "8<back 2><f1><esc>8<space>53<away 2><f1><esc><space>";

TEST(SitInRun, AnAwayPlayerIsPlayedByTheComputerUntilHeIsBack) {
    std::string dir = fresh_dir("away");
    write_fixture_data(dir);
    RunResult r = play(dir, AWAY_AND_BACK);
    ASSERT_EQ(r.status, 3) << "the keys run out\n" << r.err << r.screen;
    std::vector<std::string> screens = trace_screens(r.trace);
    int sit_in = 0, hand_overs_to_2 = 0, histories = 0;
    bool defended = false;
    std::string after_last_sit_in;
    for (const std::string& s : screens) {
        std::string key = key_of(s);
        if (key == "<away 2>" || key == "<back 2>") {
            ++sit_in;
            after_last_sit_in = s;
        }
        // Only while he is back is he handed the keyboard, once: for 上野 in March (the
        // history's pages, which hold what the screen showed, left aside).
        if (shows(s, HAND_OVER_TO_2) && !shows(s, u8"メッセージ履歴")) {
            ++hand_overs_to_2;
            EXPECT_EQ(sit_in, 2) << s;
        }
        // His defenders fight by themselves: none of his units is ever shown its menu.
        for (const std::string& shown : screens_between_events(s))
            EXPECT_FALSE(shows(shown, u8"[氏02軍") && shows(shown, u8"(1)移動")) << shown;
        if (shows(s, u8"氏02 軍が勝ちました")) defended = true;
        if (key == "<f1>") {
            ++histories;
            EXPECT_TRUE(shows(s, sit_in == 2 ? BACK_2 : AWAY_2)) << s;
        }
    }
    EXPECT_EQ(sit_in, 3);
    EXPECT_EQ(hand_overs_to_2, 1);
    EXPECT_EQ(histories, 3);
    EXPECT_TRUE(defended);
    // The computer chose his defenders: beside his daimyo's cavalry, generals of 越後.
    EXPECT_TRUE(shows(r.trace, u8"[氏02軍 足軽隊]"));
    // Away again in the middle of his war order: no key of his is awaited, April is player 1's.
    EXPECT_TRUE(shows(after_last_sit_in, HAND_OVER_TO_1)) << after_last_sit_in;
}

TEST(SitInRun, APlayerAwayInTheMiddleOfABattleHasTheComputerFightForHim) {
    std::string dir = fresh_dir("away-in-battle");
    write_fixture_data(dir);
    // Player 1 attacks player 2's 越後; player 2 sends nobody besides his daimyo and goes away
    // while his cavalry's orders are asked for; player 1's cavalry withdraws.
    RunResult r = play(dir, CLANS + "<space>532<enter><space><esc>50<enter>1<space><space><esc><away 2>41<enter>");
    ASSERT_EQ(r.status, 3) << r.err << r.screen;
    std::vector<std::string> screens = trace_screens(r.trace);
    std::string after_away;
    for (const std::string& s : screens)
        if (key_of(s) == "<away 2>") after_away = s;
    std::vector<std::string> shown = screens_between_events(after_away);
    ASSERT_FALSE(shown.empty());
    // The computer spends both of his cavalry's actions; the next key is player 1's.
    EXPECT_TRUE(shows(after_away, u8"...待機")) << after_away;
    EXPECT_TRUE(shows(shown.back(), u8"[氏01軍 騎馬隊]") && shows(shown.back(), u8"(1)移動")) << shown.back();
    EXPECT_TRUE(shows(r.trace, u8"氏02 軍が勝ちました"));
}

TEST(SitInRun, AResignationIsForGoodAndTheGameEndsWhenEveryPlayerHasResigned) {
    std::string dir = fresh_dir("resign");
    write_fixture_data(dir);
    // Player 2 resigns before January; coming back changes nothing; player 1 rests three months
    // and resigns too: the game is over with keys left.
    RunResult r = play(dir, CLANS + "<resign 2><space>8<back 2>88<f1><esc><resign 1>8888");
    EXPECT_EQ(r.status, 0) << r.err << r.screen;
    EXPECT_FALSE(shows(r.trace, HAND_OVER_TO_2));
    EXPECT_FALSE(shows(r.trace, BACK_2));
    EXPECT_TRUE(shows(r.trace, u8"プレイヤー2（氏02 殿）は投了した：以後はコンピュータが指揮する"));
    std::vector<std::string> screens = trace_screens(r.trace);
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(key_of(screens.back()), "<resign 1>") << "the last key taken\n" << screens.back();
}

TEST(SitInRun, AGameWhosePlayersAreAllAwayWaitsForThem) {
    std::string dir = fresh_dir("all-away");
    write_fixture_data(dir);
    // Nobody is there to play on: player 1 is handed the keyboard as ever, and plays.
    RunResult r = play(dir, CLANS + "<away 1><away 2><space>5");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(shows(r.trace, HAND_OVER_TO_1));
    EXPECT_TRUE(shows(r.screen, u8"(1)訓練  (2)徴兵  (3)戦争")) << r.screen;
}

TEST(SitInRun, ARecordingWithSitInsReplaysToTheSameSave) {
    std::string dir = fresh_dir("recorded");
    write_fixture_data(dir);
    // After the sit-ins, player 1 asks for the save in April, rests, and quits in May.
    std::string record = dir + "/game.keys";
    RunResult first = play(dir, AWAY_AND_BACK + "7218711", record);
    ASSERT_EQ(first.status, 0) << first.err << first.screen;
    std::string saved = read_file(dir + "/rediz.sav");
    ASSERT_EQ(saved.size(), 9940u);
    std::string keys = read_file(record);
    for (const char* sit_in : {"<away 2>\n", "<back 2>\n"}) EXPECT_TRUE(shows(keys, sit_in)) << keys;

    std::string again = fresh_dir("replayed");
    write_fixture_data(again);
    RunResult replay = play(again, keys);
    ASSERT_EQ(replay.status, 0) << replay.err << replay.screen;
    EXPECT_EQ(read_file(again + "/rediz.sav"), saved);
    EXPECT_TRUE(screens_match(replay.screen, first.screen));
}

}  // namespace
