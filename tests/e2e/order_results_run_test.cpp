// The result of every order and the warnings before the rules' traps, as a player reads them:
// F1 opened after the order, or at the question, shows them in the history.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "tests/support/run_program.h"

namespace {

Country cs[COUNTRY_COUNT];
Busho bs[BUSHO_SLOTS];

// The fixture's 陸前 (country 1) is held by 氏01 殿 (slot 0) with 将01 甲 and 将01 乙 (slots 1
// and 2), 30 soldiers each, action points their politics (50). Its neighbour 越後 (2) is held
// by 氏02 殿 (slot 3), whose clan also holds 上野 (4) through its castle lord 城04 守 (slot
// 9, with 将04 甲 and 将04 乙); 上野's turn comes first in January.
const std::string START = "1121<enter>1";
const std::string START_ECHIGO = "1122<enter>1";

// The history pages that each F1 of the trace opened, in order.
std::vector<std::string> history_pages(const std::string& trace) {
    std::vector<std::string> pages;
    size_t at = 0;
    while ((at = trace.find(": <f1>\n", at)) != std::string::npos) {
        size_t end = trace.find("== key ", at);
        std::string page = trace.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (page.find(u8"メッセージ履歴") != std::string::npos) pages.push_back(page);
        at = end == std::string::npos ? trace.size() : end;
    }
    return pages;
}

RunResult play(const std::string& dir, const std::string& keys, const std::vector<std::string>& more = {}) {
    HeadlessRun run;
    run.dir = dir;
    run.keys = keys;
    run.options = {"--seed=1"};
    run.options.insert(run.options.end(), more.begin(), more.end());
    run.trace = true;
    run.guard_seconds = 60;
    return run_headless(run);
}

struct Case {
    const char* what;
    std::function<void()> change;  // to the fixture's scenario
    std::string keys;              // after the start; F1 where the history is read
    std::vector<std::vector<std::string>> pages;  // what each F1's page holds
    std::vector<std::string> absent = {};         // what none of them holds
};

void run_cases(const char* name, const std::vector<Case>& cases, const std::vector<std::string>& options = {}) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = changed_fixture_dir(name, cs, bs, c.change);
        RunResult r = play(dir, c.keys, options);
        ASSERT_EQ(r.status, 3) << r.err << r.screen;
        std::vector<std::string> pages = history_pages(r.trace);
        ASSERT_EQ(pages.size(), c.pages.size()) << r.trace;
        for (size_t p = 0; p < pages.size(); ++p)
            for (const std::string& line : c.pages[p])
                EXPECT_NE(pages[p].find(line), std::string::npos) << "page " << p << " lacks " << line << "\n"
                                                                  << pages[p];
        for (const std::string& text : c.absent)
            for (const std::string& page : pages) EXPECT_EQ(page.find(text), std::string::npos) << page;
    }
}

TEST(OrderResultsRun, EveryOrderLeavesItsFiguresOrItsReason) {
    const std::vector<Case> cases = {
        {"town building: the figures the status panel shows next",
         [] { bs[0].politics = 90; },
         START + "21<space>100<enter><f1>",
         {{u8"1 陸前: 町 96 → 189, 民忠誠 48 → 17, 金 102 → 2", u8"氏01 殿: 行動 90 → 30"}}},
        {"training ends the turn: the result still follows",
         [] { bs[0].politics = 90; },
         START + "51<space><f1>",
         {{u8"1 陸前:", u8"氏01 殿: 訓練 30 → ", u8"行動 90 → 30"}}},
        {"transport to another country of the clan",
         [] {},
         START_ECHIGO + "42<enter>50<enter>0<enter><space>0<f1>",
         {{u8"4 上野: 金 122 → 72", u8"城04 守: 行動 50 → 30", u8"2 越後: 金 192 → 242"}}},
        {"a move: who went where",
         [] {},
         START_ECHIGO + "622<enter><down><space><enter>0<f1>",
         {{u8"4 上野:", u8"将04 甲: 行動 50 → 20, 居所 4 上野 → 2 越後"}}},
        {"nobody has the points: the order and the points it needs",
         [] {},
         START + "52<f1>",
         {{u8"1 陸前: できません: 徴兵には行動力80の者が要りますが、いません"}}},
        {"the screen's refusal, on one line",
         [] { bs[0].soldiers = 0; },
         START + "532<enter><space><f1>",
         {{u8"1 陸前: できません: 氏01 殿には兵がいません。"}}},
        {"a prompt that takes no number says why, then the refusal",
         [] {
             bs[0].politics = 90;
             bs[0].soldiers = 100;
         },
         START + "52<space><f1><esc><esc><f1>",
         {{u8"注意: 氏01 殿の兵はもう100人です。入力できる数がありません(ESCで戻る)"},
          {u8"1 陸前: できません: 氏01 殿の兵はもう100人です"}}},
        {"a cancel and a rest",
         [] {},
         START + "2<esc><f1><esc>8<f1>",
         {{u8"1 陸前: 変化なし"}, {u8"1 陸前: 休養"}}},
    };
    run_cases("order_results", cases);
}

TEST(OrderResultsRun, WarningsStandAtTheQuestionsWhereTheTrapsBite) {
    const std::vector<Case> cases = {
        {"the march: the daimyo, a commander with exactly 30 points, rice for too few nights",
         [] {
             bs[0].politics = 90;
             bs[1].politics = 30;
             cs[0].rice = 20;
         },
         // The commander question; 将01 甲 leads alone; the rice; the confirmation, refused.
         START + "532<enter><f1><esc><down><space><esc><f1><esc>10<enter><f1><esc>2<f1>",
         {{u8"注意: 氏01 殿は大名です。", u8"出陣した軍が敗れて退却できなければ、家が滅びます",
           u8"注意: 行動力がちょうど30の者は大将になれません: 将01 甲"},
          {u8"注意: この軍の兵30人は毎晩米1を食べ、", u8"米20は20日目の夜に尽きます。"},
          {u8"注意: 大将将01 甲の行動力は30です。", u8"米10は10日目の夜に尽きます。"},
          {u8"1 陸前: 変化なし"}}},
        {"a country without rice cannot march",
         [] { cs[0].rice = 0; },
         START + "532<enter><space><esc><f1>",
         {{u8"注意: 米がありません。入力できる数がありません(ESCで戻る)"}}},
        {"an undefended target: no trap to warn of",
         [] {
             bs[0].politics = 90;
             bs[3].country = 4;
         },
         START + "532<enter><f1>",
         {{u8"->2"}},
         {u8"注意"}},
        {"the September harvest that leaves the country without rice, said in August",
         [] { cs[0].rice = 10; },
         START + "8888888<f1>",
         {{u8"注意: 9月、1 陸前の兵90人は米90を食べ、", u8"収穫は132(凶作なら66)、米10は52(凶作なら0)になります"}}},
    };
    run_cases("order_warnings", cases);
}

// Another player attacks: the defender's player reads the traps of his defence at the choice
// of his defenders.
TEST(OrderResultsRun, TheDefenceQuestionWarnsOfTheLordAndTheRice) {
    const std::string war = "112" "1<enter>1" "2<enter>1" "<space>" "532<enter><space><esc>50<enter>1<space><space><f1>";
    const std::vector<Case> cases = {
        {"no rice", [] { cs[1].rice = 0; }, war, {{u8"注意: 2 越後には米がありません。"}}},
        {"a lord without soldiers or points, and rice for two nights",
         [] {
             cs[1].rice = 5;
             bs[3].soldiers = 0;
             bs[3].politics = 20;
         },
         war,
         {{u8"注意: 守りの大将、城主氏02 殿には兵がいません。", u8"注意: 守りの大将、城主氏02 殿の行動力は20です。",
           u8"注意: 米5で2 越後の兵60人(毎晩2)を養えるのは", u8"3日目の夜までです。"}}},
    };
    run_cases("defence_warnings", cases, {"--players=2"});
}

// The results and warnings are the history's alone: the same keys leave the same game, saved
// and replayed, whether F1 was opened at them or not.
TEST(OrderResultsRun, TheGameIsTheSameWithTheHistoryReadOrNot) {
    std::string dir = changed_fixture_dir("order_results_same", cs, bs, [] {
        bs[0].politics = 90;
        bs[1].politics = 30;
    });
    const std::string orders = START + "21<space>50<enter>" "532<enter>" "<down><space><esc>10<enter>2" "721" "8";
    const std::string looked =
        START + "21<space>50<enter><f1><esc>" "532<enter><f1><esc>" "<down><space><esc>10<enter><f1><f1>2" "721" "<f1><esc>8";
    RunResult a = play(dir, orders, {"--record=" + dir + "/a.rec"});
    std::string save_a = read_file(dir + "/rediz.sav");
    std::remove((dir + "/rediz.sav").c_str());
    RunResult b = play(dir, looked, {"--record=" + dir + "/b.rec"});
    ASSERT_EQ(a.status, 3) << a.err;
    ASSERT_EQ(b.status, 3) << b.err;
    EXPECT_FALSE(save_a.empty()) << "the save asked for is written at the next month";
    EXPECT_EQ(read_file(dir + "/rediz.sav"), save_a);
    EXPECT_EQ(read_file(dir + "/b.rec"), read_file(dir + "/a.rec"));
    EXPECT_TRUE(screens_match(b.screen, a.screen));
}

}  // namespace
