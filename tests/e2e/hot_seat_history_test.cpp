// The message history of a hot-seat game: each player reads what he was shown and what the
// players share (the computer's turns, the month's events, a battle both fight), never the
// other's orders; a defender handed the keyboard is told who attacks him, from where and with
// how many soldiers, without the attacker's turn header above it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

// The screens of a trace, each after the key that led to it: "== key N: K" and the screen
// the next key was taken from.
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

// The history's pages shown from the n-th <f1> of the script to the key that closed it, or ""
// when there is no such key.
std::string history_at(const std::vector<std::string>& screens, int n) {
    for (size_t i = 0; i < screens.size(); ++i) {
        if (screens[i].find(": <f1>\n") == std::string::npos || n-- > 0) continue;
        std::string pages;
        for (size_t j = i; j < screens.size() && screens[j].find(": <esc>\n") == std::string::npos; ++j)
            pages += screens[j];
        return pages;
    }
    return "";
}

TEST(HotSeatHistory, EachPlayerReadsHisOwnAndTheSharedLinesAndTheDefenderIsToldTheAttack) {
    std::string dir = fresh_dir("hot-seat-history");
    write_fixture_data(dir);
    // January: player 1 (陸前) sends his daimyo with 50 rice on player 2's 越後 and leaves a
    // castle lord at home; the keyboard goes to player 2, who opens the history at the
    // hand-over and at the picker and sends nobody besides the lord; in the battle the
    // defender's cavalry waits and the attacker's withdraws home. Player 2's 上野 opens the
    // history, asks for the save (its turn ends), 越後 rests, and in February both rest; then
    // player 1 takes the keyboard, opens the history and quits.
    const std::string keys = "112" "1<enter>1" "1<enter>" "2<enter>1"
                             "<space>" "532<enter><space><esc>50<enter>1<space>"
                             "<f1><pgup><pgup><esc>"  // 0: the defence's hand-over
                             "<space>" "<f1><pgup><pgup><esc>"  // 1: the defender at the picker
                             "<esc>" "55" "41<enter>"
                             "<space>" "<f1><pgup><pgup><esc>"  // 2: player 2 at 上野's menu
                             "721" "8" "88" "<space>" "<f1><pgup><pgup><esc>"  // 3: player 1 in February
                             "711";
    HeadlessRun run;
    run.dir = dir;
    run.keys = keys;
    run.options = {"--seed=1", "--players=2"};
    run.trace = true;
    run.guard_seconds = 60;
    RunResult r = run_headless(run);
    ASSERT_EQ(r.status, 0) << r.err << r.screen;
    std::vector<std::string> screens = trace_screens(r.trace);

    // The defence's hand-over: the attack told, the attacker's turn header gone.
    std::string hand_over;
    for (const std::string& s : screens)
        if (s.find(u8"プレイヤー2（氏02 殿）に") != std::string::npos && s.find(u8"攻め込んだ") != std::string::npos)
            hand_over = s;
    ASSERT_NE(hand_over, "") << "no hand-over tells the attack\n" << r.trace;
    for (const char* told : {u8"氏01 殿の軍勢が", u8"1 陸前から", u8"2 越後に攻め込んだ！", u8"大将 氏01 殿"})
        EXPECT_NE(hand_over.find(told), std::string::npos) << told << "\n" << hand_over;
    EXPECT_EQ(hand_over.find(u8"氏01 殿の戦略"), std::string::npos) << "the attacker's header\n" << hand_over;

    const std::string orders = u8"米をいくら持って行きますか";  // player 1's war order
    const std::string attack = u8"2 越後に攻め込んだ！";
    const std::string battle = u8"氏01 軍は隣国に退却した！！";
    const std::string save_menu = u8"(1)ゲーム終了";  // player 2's system menu
    struct Look {
        const char* who;
        std::vector<std::string> shows, hides;
    } looks[] = {
        {"the hand-over", {}, {orders, u8"(1)情報"}},
        {"the defender", {attack}, {orders, u8"(1)情報"}},
        {"player 2 at his menu", {attack, battle}, {orders}},
        {"player 1 in February", {orders, battle}, {save_menu}},
    };
    for (int i = 0; i < static_cast<int>(std::size(looks)); ++i) {
        SCOPED_TRACE(looks[i].who);
        std::string page = history_at(screens, i);
        ASSERT_NE(page.find(u8"メッセージ履歴"), std::string::npos) << page;
        for (const std::string& s : looks[i].shows) EXPECT_NE(page.find(s), std::string::npos) << s << "\n" << page;
        for (const std::string& s : looks[i].hides) EXPECT_EQ(page.find(s), std::string::npos) << s << "\n" << page;
    }
}

}  // namespace
