// The campaign's summary at its two endings: years, countries year by year, wars fought and
// won, generals gained and lost, in the history and as CSV.
#include <gtest/gtest.h>

#include <string>

#include "battle/campaign_record.h"
#include "battle/campaign_summary.h"
#include "battle/war.h"
#include "frame/text_history.h"
#include "tests/battle/battle_world.h"

namespace {

// A war decided before a blow: the defender has no rice. a attacks d with the given members.
void war_at(int y, int m, int a, int d, std::initializer_list<int> attackers, std::initializer_list<int> defenders) {
    game.year = static_cast<int16_t>(y);
    game.month = static_cast<int16_t>(m);
    set_side(0, a, 50, attackers);
    set_side(1, d, 0, defenders);
    fight_war();
}

struct Ended {
    std::string f1, csv;  // the history as F1 shows it on the ending's screen; the CSV
};

// The screen F1 showed: the trace's screen at the first key taken after it.
std::string f1_screen(const std::string& trace) {
    size_t at = trace.find("== key 1: <f1>\n");
    if (at == std::string::npos) return "";
    at = trace.find('\n', at) + 1;
    return trace.substr(at, trace.find("== key 2", at) - at);
}

// The player's clan (daimyo 0 in country 0, a lord in country 3) takes country 1 from its
// daimyo in May 1560 and gains its general; in March 1562 country 2's clan takes country 0,
// where the player's daimyo sits: the clan falls, and the game is over.
Ended play_to_game_over(const std::string& csv_path) {
    reset_world();
    game.countries[29].is_player = 0;
    game.countries[0].is_player = game.countries[3].is_player = 1;
    game.countries[3].ruler = 0;
    game.bushos[3].rank = RANK_LORD;
    add_general(1, RANK_GENERAL, UNIT_FOOT, 50);  // serves the player after the first war
    int marcher = add_general(0, RANK_GENERAL, UNIT_FOOT, 50);
    open_keys_traced("<f1><f1><enter>");  // the history looked at on the game-over screen
    history_forget();
    world.modes.campaign_summary_path = csv_path.c_str();
    game.year = 1560;
    game.month = 1;
    campaign_begin(false);
    war_at(1560, 5, 0, 1, {marcher}, {1});
    EXPECT_EQ(game.countries[1].is_player, 1);
    EXPECT_EQ(game.end, GAME_GOES_ON);
    war_at(1562, 3, 2, 0, {2}, {0});
    EXPECT_EQ(game.end, GAME_OVER);
    world.modes.campaign_summary_path = nullptr;
    return {f1_screen(traced_screens()), read_file(csv_path)};
}

TEST(CampaignSummary, AtGameOverTheHistoryAndTheCsvTellTheCampaign) {
    std::string csv_path = fresh_dir("over") + "/summary.csv";
    Ended e = play_to_game_over(csv_path);
    for (const char* line : {u8"＝＝＝　この戦いの記録　＝＝＝", u8"1560年1月から1562年3月まで、2年2ヵ月",
                             u8"合戦 2 回、うち勝利 1 回", u8"武将 加わった者 1 人、去った者 4 人",
                             u8"1560-1561年  3国 ■■■\n", u8"1562年       0国\n"})
        EXPECT_NE(e.f1.find(line), std::string::npos) << line << "\n" << e.f1;
    EXPECT_EQ(e.f1.find(u8"ロード"), std::string::npos) << "a new game knows its whole campaign";
    std::string tail = e.f1.substr(0, e.f1.find_last_not_of(" \n") + 1);
    EXPECT_EQ(tail.substr(tail.rfind('\n') + 1), u8"1562年       0国") << "the summary is the newest\n" << e.f1;
    EXPECT_EQ(e.csv,
              "player,year,countries_held,wars,wars_won,generals_gained,generals_lost,recorded_from\n"
              "1,1560,3,1,1,1,0,start\n"
              "1,1561,3,0,0,0,0,start\n"
              "1,1562,0,1,0,0,4,start\n");
}

// A hot-seat game of two: player 2 fell before the load; player 1 unites the land.
TEST(CampaignSummary, AtUnificationAfterALoadItSaysWhatItCannotKnow) {
    reset_world();
    game.players = 2;
    game.countries[29].is_player = 0;
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        if (c != 1) {
            game.countries[c].ruler = 0;
            game.countries[c].is_player = 1;
            if (c != 0) game.bushos[c].rank = RANK_LORD;
        }
    open_keys_traced("<f1><f1> ");
    history_forget();
    std::string unwritable = fresh_dir("unif") + "/no such folder/summary.csv";
    world.modes.campaign_summary_path = unwritable.c_str();
    game.year = 1570;
    game.month = 8;
    campaign_begin(true);
    war_at(1571, 2, 0, 1, {0}, {1});
    world.modes.campaign_summary_path = nullptr;
    EXPECT_EQ(game.end, GAME_UNIFIED);
    std::string h = f1_screen(traced_screens());
    for (const char* line : {u8"1570年8月から1571年2月まで、0年6ヵ月", u8"（1570年8月のロードからの記録です。",
                             u8"合戦 1 回、うち勝利 1 回", u8"1570年      29国", u8"1571年      30国",
                             u8"記録のファイル", u8"―― プレイヤー1 ――", u8"―― プレイヤー2 ――"})
        EXPECT_NE(h.find(line), std::string::npos) << line << "\n" << h;
    char csv[512];
    campaign_summary_csv(csv, sizeof csv);
    EXPECT_STREQ(csv,
                 "player,year,countries_held,wars,wars_won,generals_gained,generals_lost,recorded_from\n"
                 "1,1570,29,0,0,0,0,load\n"
                 "1,1571,30,1,1,0,0,load\n"
                 "2,1570,0,0,0,0,0,load\n"
                 "2,1571,0,0,0,0,0,load\n");
}

}  // namespace
