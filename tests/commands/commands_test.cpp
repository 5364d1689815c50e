// The player's command families from key scripts: main paths with their figures, refusals
// with their messages, and ESC leaving the state unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/battle_state.h"
#include "commands/military.h"
#include "commands/turn_menu.h"
#include "tables/game_state.h"
#include "tests/support/strategic_world.h"
#include "ui/console.h"

namespace {

// A snapshot of both tables, to show that a cancelled order changed nothing.
struct Tables {
    // Copies of the whole arrays, taken by the constructor. Declare the object after the test's
    // own changes and before the command, or those changes will count as the command's.
    Country c[COUNTRY_COUNT];
    Busho b[BUSHO_SLOTS];
    Tables() {
        std::memcpy(c, game.countries, sizeof c);
        std::memcpy(b, game.bushos, sizeof b);
    }
    bool unchanged() const {
        // Compares bytes, so a change in any field shows without naming it. State outside the two
        // arrays, such as save_pending and ai_temper, needs its own check.
        return std::memcmp(c, game.countries, sizeof c) == 0 && std::memcmp(b, game.bushos, sizeof b) == 0;
    }
};

std::string screen_left() { return rows(3, 12); }

// Country 4 (index 3) is the clan's home; country 11 (index 10) also belongs to it, held by
// a castle lord.
class Commands : public ::testing::Test {
  protected:
    int general = -1, lord10 = -1;
    // Table tests also call this by hand before each row, so it must set everything a row may have
    // altered, including the two indexes.
    void SetUp() override {
        reset_world();
        game.current_country = 3;
        game.countries[10].ruler = 3;
        // The last two arguments are soldiers and action points: this general has 40 soldiers and
        // 60 points, figures on which later maxima and costs depend.
        general = add_busho(3, RANK_GENERAL, 40, 60);
        lord10 = add_busho(10, RANK_LORD, 20, 100);
        game.bushos[10].country = 11;  // country 11's own daimyo lives elsewhere
    }
};

TEST_F(Commands, TownBuildingThroughAGeneral) {
    Country& k = game.countries[3];
    k.gold = 100;
    k.town = 100;
    k.loyalty = 100;
    // The picker starts on the daimyo, so one step down reaches the general. The 1 after the
    // choice is the gold to spend.
    open_keys("1<down><space>1<enter>");
    EXPECT_EQ(domestic_command(), 1);
    EXPECT_EQ(k.gold, 99);
    EXPECT_EQ(k.town, 105);
    EXPECT_EQ(k.loyalty, 97);
    // The order costs 60 points, exactly what the general had; with 59 it is refused, as the
    // refusals test shows.
    EXPECT_EQ(game.bushos[general].action, 0);
}

// Each script answers the prompts up to one chosen point and then presses ESC or answers no, so
// every row tests one exit. Give a new prompt its own row.
TEST_F(Commands, EscAtEveryPromptChangesNothing) {
    struct Case {
        const char* what;
        int16_t (*command)();
        const char* keys;
    } cases[] = {
        {"domestic menu", domestic_command, "<esc>"},
        {"domestic picker", domestic_command, "2<esc>"},
        {"domestic amount", domestic_command, "3<space>5<esc>"},
        {"governance country", domestic_command, "4<esc>"},
        {"governance rule", domestic_command, "411<enter><esc>"},
        {"merchant menu", merchant_command, "<esc>"},
        {"merchant picker", merchant_command, "1<esc>"},
        {"merchant amount", merchant_command, "2<space>3<esc>"},
        {"transport country", transport_command, "<esc>"},
        {"transport gold", transport_command, "11<enter><esc>"},
        {"transport rice", transport_command, "11<enter>5<enter><esc>"},
        {"transport carrier", transport_command, "11<enter>5<enter>5<enter><esc>"},
        {"military menu", military_command, "<esc>"},
        {"training picker", military_command, "1<esc>"},
        {"conscription amount", military_command, "2<space><esc>"},
        {"war country", military_command, "3<esc>"},
        {"war commander", military_command, "35<enter><esc>"},
        {"war rice", military_command, "35<enter><space><esc><esc>"},
        {"war confirmation", military_command, "35<enter><space><esc>10<enter><esc>"},
        {"war answered no", military_command, "35<enter><space><esc>10<enter>2"},
        {"war castle", military_command, "35<enter><space><esc>10<enter>1<esc>"},
        {"personnel menu", personnel_command, "<esc>"},
        {"replacement country", personnel_command, "1<esc>"},
        {"replacement picker", personnel_command, "111<enter><esc>"},
        {"move country", personnel_command, "2<esc>"},
        {"move picker", personnel_command, "211<enter><space><esc>"},
        {"information country", show_information, "<esc>"},
        {"system menu", system_menu, "<esc>"},
        {"quit answered no", system_menu, "12"},
        {"save", system_menu, "2<esc>"},
        {"personality", system_menu, "3<esc>"},
    };
    for (const Case& c : cases) {
        // GoogleTest runs SetUp once per test, not per row, so it is called here to keep one row's
        // effects from the next.
        SetUp();
        // Enough gold and rice for the scripts to reach the amount questions; set before the
        // snapshot so that it counts as the starting state.
        game.countries[3].gold = 300;
        game.countries[3].rice = 300;
        Tables before;
        int16_t temper = game.ai_temper;
        open_keys(c.keys);
        // 1 means the turn goes on, and a cancelled order must not use it up. Orders that end the
        // turn return 0.
        EXPECT_EQ(c.command(), 1) << c.what;
        EXPECT_TRUE(before.unchanged()) << c.what << "\n" << screen_left();
        EXPECT_EQ(game.save_pending, 0) << c.what;
        EXPECT_EQ(game.ai_temper, temper) << c.what;
    }
}

TEST_F(Commands, RefusalsSayWhy) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture; the fixture's two indexes are
        // handed in as arguments instead.
        void (*setup)(int general, int lord10);
        int16_t (*command)();
        const char* keys;
        int result;
        const char* message;
    } cases[] = {
            {"nobody with 60 points",
             [](int g, int) {
                 // One point short of the 60 needed, for both the general and the daimyo; if
                 // either kept 60, the order could be given.
                 game.bushos[g].action = 59;
                 game.bushos[3].action = 59;
             },
             domestic_command, "1", 1, u8"実行できる者がいません"},
            {"governance away from the daimyo", [](int, int) { game.bushos[3].country = 10; },
             domestic_command, "4", 1, u8"大名でないとできません"},
            {"governance beside a castle lord", [](int g, int) { game.bushos[g].rank = RANK_LORD; },
             domestic_command, "4", 1, u8"本国でないとできません"},
            {"governance with nothing to change", [](int, int) { game.countries[10].ruler = 10; },
             domestic_command, "4", 1, u8"変更できる国がありません。"},
            {"transport alone", [](int, int) { game.countries[10].ruler = 10; }, transport_command, "", 1,
             u8"輸送可能な国はありません。"},
            {"war without generals",
             [](int g, int) {
                 // Only these two stand in country 4, so sending both to index 50 empties it.
                 game.bushos[g].country = 50;
                 game.bushos[3].country = 50;
             },
             military_command, "3", 1, u8"武将がいません"},
            {"war without a neighbour of another clan",
             [](int, int) {
                 // Gives every country to clan 3, so no neighbour is left to attack.
                 for (Country& c : game.countries) c.ruler = 3;
             },
             military_command, "3", 1, u8"戦争可能国はありません。"},
            {"commander without soldiers", [](int, int) { game.bushos[3].soldiers = 0; }, military_command,
             "35<enter><space>", 1, u8"氏04 殿には兵がいません。"},
            {"another without soldiers", [](int g, int) { game.bushos[g].soldiers = 0; }, military_command,
             "35<enter><space><space><enter>", 1, u8"将100には兵がいません。"},
            {"more than five",
             [](int, int) {
                 // With these five, seven men stand at home. The script takes the daimyo as
                 // commander and marks five more, six in all, one above the limit of five.
                 for (int i = 0; i < 5; ++i) add_busho(3, RANK_GENERAL, 5, 50);
             },
             military_command,
             "35<enter><space><space><down><space><down><space><down><space><down><space><enter>", 1,
             u8"合計５人までです"},
            {"replacement outside the home", [](int g, int) { game.bushos[g].rank = RANK_LORD; },
             personnel_command, "1", 1, u8"本国でないとできません"},
            {"replacement without action", [](int, int) { game.bushos[3].action = 19; }, personnel_command,
             "1", 1, u8"行動力が足りません"},
            {"replacement where nobody leads", [](int, int l) { game.bushos[l].rank = RANK_GENERAL; },
             personnel_command, "111<enter>", 1, u8"城主がいません"},
            {"move without generals",
             [](int g, int) {
                 game.bushos[g].country = 50;
                 game.bushos[3].country = 50;
             },
             personnel_command, "2", 1, u8"武将がいません"},
            {"move alone", [](int, int) { game.countries[10].ruler = 10; }, personnel_command, "2", 1,
             u8"該当国はありません。"},
    };
    for (const Case& c : cases) {
        SetUp();
        // Runs before the snapshot, so that the row's own preparation is not taken for a change
        // made by the refused command.
        c.setup(general, lord10);
        Tables before;
        open_keys(c.keys);
        EXPECT_EQ(c.command(), c.result) << c.what;
        EXPECT_TRUE(before.unchanged()) << c.what;
        // The message is sought anywhere in the text area, because how many prompts stand above it
        // differs from row to row.
        EXPECT_NE(screen_left().find(c.message), std::string::npos) << c.what << "\n" << screen_left();
    }
}

TEST_F(Commands, GovernanceAsksAgainSilentlyAndAcceptsAnUnlistedCountryOfTheClan) {
    game.countries[20].ruler = 3;
    game.countries[20].control = 0;  // not listed, but accepted when typed
    // After the menu choice 4, country 4 is the home itself and country 6 is not the clan's, so
    // both are asked again. Country 21 (index 20) is taken, and 2 is the new rule.
    open_keys("44<enter>6<enter>21<enter>2");
    EXPECT_EQ(domestic_command(), 1);
    EXPECT_EQ(game.countries[20].control, 2);
    EXPECT_EQ(row(4), u8"国を選択して下さい");
    EXPECT_EQ(row(5), "");  // nothing among 1-8
    // Only country 11 is listed, although 21 was accepted: the list is narrower than the check on
    // a typed number.
    EXPECT_EQ(row(6), "11");
}

TEST_F(Commands, MerchantsSellAndBuyWithinTheirMaxima) {
    Country& k = game.countries[3];
    k.gold = 900;
    k.rice = 200;
    game.rice_rate = 0.7;
    // The treasury has room for 999 - 900 = 99 gold, and 99 / 0.7 = 141.4, so 141 is the maximum
    // and 142 is asked again.
    open_keys("1<space>142<enter>141<enter>");
    EXPECT_EQ(merchant_command(), 1);
    EXPECT_EQ(row(4), u8"いくら売る(Max141)");
    // 141 * 0.7 = 98.7, cut to 98: the fraction is lost to the seller, and the gold stops at 998.
    EXPECT_EQ(k.gold, 998);
    EXPECT_EQ(k.rice, 59);
    EXPECT_EQ(game.bushos[3].action, 50);
    k.gold = 150;
    k.rice = 990;
    game.rice_rate = 0.5;
    open_keys("2<space>9<enter>");
    EXPECT_EQ(merchant_command(), 1);
    // Here the store sets the limit: 999 - 990 = 9, although 150 gold would pay for far more.
    EXPECT_EQ(row(4), u8"いくら買う(Max9)");
    EXPECT_EQ(k.rice, 999);
    // 9 * 0.5 = 4.5, of which only 4 is paid, so 150 becomes 146.
    EXPECT_EQ(k.gold, 146);
}

TEST_F(Commands, TransportMovesGoodsAndNothingMovesWithoutAmounts) {
    game.countries[3].gold = 300;
    game.countries[3].rice = 100;
    game.countries[10].gold = 950;
    game.countries[10].rice = 10;
    // Country 4 is the sender and is asked again; then come country 11, 49 gold, 100 rice and the
    // daimyo as carrier.
    open_keys("4<enter>11<enter>49<enter>100<enter><space>");
    EXPECT_EQ(transport_command(), 1);
    EXPECT_EQ(game.countries[3].gold, 251);
    // 950 + 49 fills the treasury exactly to 999, so nothing is lost on arrival.
    EXPECT_EQ(game.countries[10].gold, 999);
    EXPECT_EQ(game.countries[3].rice, 0);
    EXPECT_EQ(game.countries[10].rice, 110);
    EXPECT_EQ(game.bushos[3].action, 80);
    EXPECT_EQ(row(4), u8"輸送が完了しました。");
    Tables before;
    // With both amounts at 0 there is no question for a carrier, so the script ends there and
    // nobody pays the 20 points.
    open_keys("11<enter>0<enter>0<enter>");
    EXPECT_EQ(transport_command(), 1);
    EXPECT_TRUE(before.unchanged());
}

TEST_F(Commands, TrainingAndConscriptionEndTheTurn) {
    game.bushos[3].training = 995;
    open_keys("1<space>");
    EXPECT_EQ(military_command(), 0);
    // Training stops at 999, so from 995 at most 4 points can be gained, however much a session
    // gives.
    EXPECT_EQ(game.bushos[3].training, 999);
    EXPECT_EQ(row(4), u8"訓練度は 999 になりました。");

    game.countries[3].gold = 300;
    game.soldier_rate = 2.5;
    // 61 is one above the maximum and is asked again. The limits are 300 / 2.5 = 120 men for the
    // gold and 100 - 40 = 60 for the room in the unit.
    open_keys("2<down><space>61<enter>60<enter>");
    // 40 soldiers: the maximum is min(120, 60).
    game.bushos[general].action = 80;
    EXPECT_EQ(military_command(), 0);
    EXPECT_EQ(row(4), u8"いくら徴兵しますか(Max60)");
    // 60 men at 2.5 cost 150 of the 300 gold.
    EXPECT_EQ(game.countries[3].gold, 150);
    EXPECT_EQ(game.bushos[general].soldiers, 100);
    EXPECT_EQ(game.bushos[general].action, 0);

    // At 100 soldiers the maximum is 0: only ESC leaves.
    game.bushos[general].action = 80;
    open_keys("2<down><space>1<enter>0<enter><esc>");
    // The order was left without effect, so the turn goes on, unlike the successful conscription
    // above.
    EXPECT_EQ(military_command(), 1);
}

// War from country 1 (index 0) on country 2 (index 1), which has no rice: settled at once.
class War : public ::testing::Test {
  protected:
    int g1 = -1, g2 = -1, stay = -1;
    void SetUp() override {
        reset_world();
        game.current_country = 0;
        game.countries[0].rice = 200;
        game.countries[1].rice = 0;
        g1 = add_busho(0, RANK_GENERAL, 30, 100);
        g2 = add_busho(0, RANK_GENERAL, 30, 100);
        // Without action points he cannot march, but he has soldiers and can be given the castle.
        // The tests rely on him as the one left behind.
        stay = add_busho(0, RANK_GENERAL, 30, 0);
    }
};

TEST_F(War, TheDaimyoMarchesAndAStayerTakesTheCastle) {
    // Commander the daimyo, g1 with him (ESC keeps the mark), 50 rice, and the castle to
    // the one who stays (g2 is listed first, stay second).
    open_keys("32<enter><space><space><esc>50<enter>1<down><space>");
    EXPECT_EQ(military_command(), 0);
    // last_member is an index, not a count: 1 means two men, and the places after them hold -1.
    EXPECT_EQ(battle.war_sides[0].last_member, 1);
    EXPECT_EQ(battle.war_sides[0].members[0], 0);
    EXPECT_EQ(battle.war_sides[0].members[1], g1);
    EXPECT_EQ(battle.war_sides[0].members[2], -1);
    EXPECT_EQ(battle.war_sides[0].provisions, 50);
    EXPECT_EQ(battle.war_sides[1].country, 1);
    EXPECT_EQ(battle.war_sides[1].last_member, 0);
    // The attacked country is defended by its own daimyo, slot 1, alone, so the last index on that
    // side is 0.
    EXPECT_EQ(battle.war_sides[1].members[0], 1);
    // The 50 rice for the march leaves the country's store: 200 - 50 = 150.
    EXPECT_EQ(game.countries[0].rice, 150);
    EXPECT_EQ(game.bushos[stay].rank, RANK_LORD);
    EXPECT_EQ(game.bushos[g2].rank, RANK_GENERAL);
    EXPECT_EQ(game.entry_side, game.countries[0].entry_sides[0]);  // country 2 is the first neighbour
}

TEST_F(War, AMarchingCastleLordLeavesAsAGeneral) {
    // With the daimyo gone, g1 can be the lord of country 1 without there being two heads.
    game.bushos[0].country = 5;
    game.bushos[g1].rank = RANK_LORD;
    // g2 commands, the lord g1 goes with him; the castle goes to the one who stays.
    open_keys("32<enter><down><space><space><enter>50<enter>1<space>");
    EXPECT_EQ(military_command(), 0);
    EXPECT_EQ(battle.war_sides[0].members[0], g2);
    EXPECT_EQ(battle.war_sides[0].members[1], g1);
    EXPECT_EQ(game.bushos[stay].rank, RANK_LORD);
    // Without this step down he would still be a lord beside stay, who has just received the
    // castle.
    EXPECT_EQ(game.bushos[g1].rank, RANK_GENERAL);
}

TEST_F(War, EveryoneMarchesSoNoLordIsAskedForAndDefendersAreLordsThenGenerals) {
    // stay now has points to march, so nobody remains to take the castle and the script ends at
    // the confirmation.
    game.bushos[stay].action = 100;
    // 30 points are just enough to defend. These three and the daimyo of country 2 make four
    // defenders, so last_member is 3; the one with 29 is left out.
    for (int i = 0; i < 3; ++i) add_busho(1, RANK_GENERAL, 5, 30);
    add_busho(1, RANK_GENERAL, 5, 29);  // too tired to defend
    open_keys("32<enter><space><space><down><space><down><space><enter>50<enter>1");
    EXPECT_EQ(military_command(), 0);
    EXPECT_EQ(battle.war_sides[0].last_member, 3);
    EXPECT_EQ(battle.war_sides[1].last_member, 3);
    EXPECT_EQ(game.bushos[0].rank, RANK_DAIMYO);
}

// The player's army keeps its ranks: the daimyo marches under g1, the one who stays gets the
// castle, and the conquest seats the daimyo, not his commander, in the taken country, which
// becomes the clan's home, so that the daimyo can still replace castle lords from there.
TEST_F(War, ADaimyoMarchingUnderAGeneralTakesTheConqueredSeatHimself) {
    open_keys("32<enter><down><space><space><esc>50<enter>1<down><space>");
    EXPECT_EQ(military_command(), 0);
    EXPECT_EQ(game.countries[1].ruler, 0);
    EXPECT_EQ(game.bushos[0].country, 1);
    EXPECT_EQ(game.bushos[0].rank, RANK_DAIMYO);
    EXPECT_EQ(game.bushos[g1].country, 1);
    EXPECT_EQ(game.bushos[g1].rank, RANK_GENERAL);
    // find_castle_lord counts a daimyo as the head of his country, so it returns slot 0 here and
    // not -1.
    EXPECT_EQ(find_castle_lord(1), 0);
    EXPECT_EQ(find_castle_lord(0), stay);
    // find_castle_lord gives one index and would not show a second head, so the heads are counted
    // over all slots in both countries.
    for (int c : {0, 1}) {
        int lords = 0;
        for (const Busho& b : game.bushos)
            if (b.country == c && (b.rank == RANK_DAIMYO || b.rank == RANK_LORD)) ++lords;
        EXPECT_EQ(lords, 1) << "country " << c + 1;
    }
    // From the new home, country 1's castle goes to g2.
    game.current_country = 1;
    // Wipes the text of the war, so the search for the refusal below sees only what this order
    // prints.
    clear_text_area();
    // Replacement, country 1, and the first man offered, who is g2.
    open_keys("11<enter><space>");
    EXPECT_EQ(personnel_command(), 1);
    EXPECT_EQ(rows(3, 12).find(u8"本国でないとできません"), std::string::npos) << rows(3, 12);
    EXPECT_EQ(game.bushos[g2].rank, RANK_LORD);
    EXPECT_EQ(game.bushos[stay].rank, RANK_GENERAL);
    // 100 less the 20 for the replacement: the war, settled for want of rice, cost the daimyo no
    // action points.
    EXPECT_EQ(game.bushos[0].action, 80);
}

TEST_F(War, DefendingLordsStandAloneAndNeverOverflowTheSide) {
    int lords[11];
    // Kept in the order they were added, which is also the order expected on the side. Eleven
    // lords and the daimyo are two more than its ten places.
    for (int& l : lords) l = add_busho(1, RANK_LORD, 1, 100);
    add_busho(1, RANK_GENERAL, 5, 100);
    open_keys("32<enter><space><esc>50<enter>1<space>");
    EXPECT_EQ(military_command(), 0);
    EXPECT_EQ(battle.war_sides[1].last_member, 9);
    EXPECT_EQ(battle.war_sides[1].members[0], 1);
    // The daimyo has place 0, so place j holds lords[j - 1]. lords[9] and lords[10] find no room,
    // and the general is not taken either.
    for (int j = 1; j <= 9; ++j) EXPECT_EQ(battle.war_sides[1].members[j], lords[j - 1]);
}

// The defence question stands beside the attacked country's panel, whatever was shown before.
TEST_F(War, TheDefendersAreChosenBesideTheAttackedCountrysPanel) {
    add_busho(1, RANK_GENERAL, 5, 30);
    // Puts another country's panel on the screen first; without it the checks could not tell a
    // fresh panel from one left standing.
    show_country_status(3);
    // ESC leaves the question at once, because only the panel beside it matters here.
    open_keys("<esc>");
    player_defenders(1, 1);
    EXPECT_EQ(text_at(42, 0, 5), u8" 2国[") << right_half(0);
    // The rice of 0 set in SetUp belongs to country 2, so the figures, not just the heading, come
    // from the attacked country.
    EXPECT_EQ(text_at(42, 4, 12), u8"　米　：   0") << right_half(4);
}

TEST_F(Commands, MovingTheDaimyoMakesANewLordAtHomeAndDemotesTheLordThere) {
    // Move, country 11, the daimyo marked and confirmed; the last space answers the extra question
    // of who takes the castle he leaves.
    open_keys("211<enter><space><enter><space>");
    EXPECT_EQ(personnel_command(), 1);
    EXPECT_EQ(game.bushos[3].country, 10);
    // A move costs 30 points: 100 - 30 = 70.
    EXPECT_EQ(game.bushos[3].action, 70);
    EXPECT_EQ(game.bushos[general].rank, RANK_LORD);
    EXPECT_EQ(game.bushos[lord10].rank, RANK_GENERAL);
    EXPECT_EQ(row(3), u8"移動が完了しました");
}

TEST_F(Commands, MovingALordAwayFromStayersWhoCannotBeListedLeavesNoLord) {
    // The one who stays has soldiers but negative action points: he cannot be offered,
    // so the country is left without a lord rather than asking for ever.
    game.bushos[general].action = -5;
    // One key fewer than in the test above: no successor is asked for, since nobody can be
    // offered.
    open_keys("211<enter><space><enter>");
    EXPECT_EQ(personnel_command(), 1);
    EXPECT_EQ(game.bushos[3].country, 10);
    EXPECT_EQ(game.bushos[general].rank, RANK_GENERAL);
    // -1 is the answer for a country without a head, so callers must be ready for it.
    EXPECT_EQ(find_castle_lord(3), -1);
}

TEST_F(Commands, MovingALordOrGeneralsSettlesTheLordsOnBothSides) {
    // From country 11 (index 10), held by lord10, to the clan's home, country 4 (index 3).
    struct Case {
        const char* what;
        int stayer_soldiers;
        const char* keys;
        bool lord_moves;
        int stayer_rank;
    } cases[] = {
        {"the lord goes; the one who stays is chosen", 5, "24<enter><space><enter><space>", true, RANK_LORD},
        {"the lord goes; those who stay hold no soldiers", 0, "24<enter><space><enter>", true, RANK_GENERAL},
        {"only a general goes; no lord is asked for", 5, "24<enter><down><space><enter>", false, RANK_GENERAL},
    };
    for (const Case& c : cases) {
        SetUp();
        game.current_country = 10;
        // Added after lord10 and therefore listed below him, which is why the last row needs a
        // step down. In that row it is this man who moves.
        int stayer = add_busho(10, RANK_GENERAL, c.stayer_soldiers, 50);
        open_keys(c.keys);
        EXPECT_EQ(personnel_command(), 1) << c.what;
        // From here on mover and other name the men by what they did, so the same checks serve all
        // three rows.
        int mover = c.lord_moves ? lord10 : stayer;
        int other = c.lord_moves ? stayer : lord10;
        EXPECT_EQ(game.bushos[mover].country, 3) << c.what;
        EXPECT_EQ(game.bushos[other].country, 10) << c.what;
        // Both kinds of mover pay 30: the lord goes from 100 to 70, the general from 50 to 20.
        EXPECT_EQ(game.bushos[mover].action, (c.lord_moves ? 100 : 50) - 30) << c.what;
        // A castle lord arrives as a general; the daimyo keeps the home.
        EXPECT_EQ(game.bushos[lord10].rank, c.lord_moves ? RANK_GENERAL : RANK_LORD) << c.what;
        EXPECT_EQ(game.bushos[stayer].rank, c.lord_moves ? c.stayer_rank : RANK_GENERAL) << c.what;
        EXPECT_EQ(game.bushos[3].rank, RANK_DAIMYO) << c.what;
        EXPECT_EQ(find_castle_lord(3), 3) << c.what;
    }
}

// A control of 0 becomes 1 when the daimyo arrives, while 1 and 2 stay as they are. The country he
// leaves keeps its 1.
TEST_F(Commands, TheDaimyoArrivingTakesDirectRuleOnlyWhereThereWasNone) {
    struct Case {
        int control_before, control_after;
    } cases[] = {{0, 1}, {2, 2}, {1, 1}};
    for (const Case& c : cases) {
        SetUp();
        game.countries[10].control = static_cast<int16_t>(c.control_before);
        open_keys("211<enter><space><enter><space>");
        EXPECT_EQ(personnel_command(), 1) << c.control_before;
        EXPECT_EQ(game.bushos[3].country, 10) << c.control_before;
        EXPECT_EQ(game.countries[10].control, c.control_after) << c.control_before;
        EXPECT_EQ(game.countries[3].control, 1) << c.control_before;
    }
    // A general arriving does not change the rule.
    SetUp();
    game.countries[10].control = 0;
    // One step down marks the general instead of the daimyo. The daimyo stays as head, so no
    // successor has to be chosen.
    open_keys("211<enter><down><space><enter>");
    EXPECT_EQ(personnel_command(), 1);
    EXPECT_EQ(game.bushos[general].country, 10);
    EXPECT_EQ(game.countries[10].control, 0);
}

TEST_F(Commands, ReplacingALordCostsTheDaimyoTwenty) {
    int other = add_busho(10, RANK_GENERAL, 5, 5);
    // lord10 is listed first and other second, so one step down chooses the new man.
    open_keys("111<enter><down><space>");
    EXPECT_EQ(personnel_command(), 1);
    EXPECT_EQ(game.bushos[other].rank, RANK_LORD);
    EXPECT_EQ(game.bushos[lord10].rank, RANK_GENERAL);
    EXPECT_EQ(game.bushos[3].action, 80);
    open_keys("111<enter><down><space>");  // the present lord chosen again: only the cost
    EXPECT_EQ(personnel_command(), 1);
    EXPECT_EQ(game.bushos[other].rank, RANK_LORD);
    // The charge does not depend on a change of lord: 80 - 20 = 60, although other already held
    // the castle.
    EXPECT_EQ(game.bushos[3].action, 60);
}

TEST_F(Commands, LookingAbroadCostsTenAndShowsAGeneral) {
    game.bushos[5].training = 77;
    // Abroad the script first chooses who goes, one step down being the general. Then it opens one
    // man of that country, closes him with a key and leaves.
    open_keys("6<enter><down><space><space>x<esc>");
    EXPECT_EQ(show_information(), 1);
    // 60 - 10 = 50, charged to the man sent and not to the daimyo.
    EXPECT_EQ(game.bushos[general].action, 50);
    EXPECT_EQ(text_at(42, 0, 16), u8" 6国[安房      ]");
    game.countries[3].is_player = game.countries[10].is_player = 1;
    // There is no choice of who goes in this script: for the clan's own country the list of its
    // men comes at once.
    open_keys("11<enter><space>x<esc>");  // the clan's own country costs nothing
    EXPECT_EQ(show_information(), 1);
    EXPECT_EQ(game.bushos[general].action, 50);
    EXPECT_EQ(game.bushos[3].action, 100);
    // In a hot-seat game another player's country is as foreign as the computer's.
    game.players = 2;
    // A different player number from country 4's 1, so being a human player's country does not
    // make it free to view.
    game.countries[10].is_player = 2;
    open_keys("11<enter><down><space><space>x<esc>");
    EXPECT_EQ(show_information(), 1);
    // 50 - 10 = 40, the same price as for the computer's country.
    EXPECT_EQ(game.bushos[general].action, 40);
    // Back to one player, so the last part is not judged by the hot-seat rule.
    game.players = 1;
    // Nobody with 10 points to go abroad: refused, and the map stays instead of the panel.
    game.countries[3].is_player = game.countries[10].is_player = 0;
    // One point short of the 10, for both men who could be sent; one of them with 10 would be
    // enough to go.
    game.bushos[general].action = game.bushos[3].action = 9;
    open_keys("6<enter>");
    EXPECT_EQ(show_information(), 1);
    EXPECT_NE(screen_left().find(u8"実行できる者がいません"), std::string::npos) << screen_left();
    // The date belongs to the map's heading, so finding it here shows that no country panel was
    // drawn over that side.
    EXPECT_EQ(text_at(40, 0, 12), u8"<1560年 1月>");
}

TEST_F(Commands, PersonalityQuestionKeepsItsRowAndSaveWaitsForTheMonth) {
    open_keys("32");
    clear_text_area();
    EXPECT_EQ(system_menu(), 1);
    // Stored from 0 but shown from 1: the question gave the old value 0 as 1, and the answer 2 is
    // kept as 1.
    EXPECT_EQ(game.ai_temper, 1);
    EXPECT_EQ(row(7), u8"(1)保守的　(2)好戦的 (現在:1) ?");
    EXPECT_EQ(row(8), "->2");
    open_keys("21");
    EXPECT_EQ(system_menu(), 1);
    // The answer only sets the flag; as the message says, the saving itself waits for the end of
    // the month.
    EXPECT_EQ(game.save_pending, 1);
    EXPECT_NE(screen_left().find(u8"今月が終了するとセーブされます。"), std::string::npos);
}

}  // namespace
