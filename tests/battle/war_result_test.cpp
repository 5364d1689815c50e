// What a war leaves behind, and the two endings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "battle/war.h"
#include "host/host.h"
#include "ui/console.h"
#include "tests/battle/battle_world.h"
#include "frame/screen.h"
#include "text/text.h"

namespace {

// Clan 0 (countries 0 and 3) attacks country 1 of clan 1 (countries 1 and 4).
struct Armies {
    int a0, a1, d0, d1;
};

Armies clans_at_war() {
    reset_world();
    open_keys("");
    game.countries[3].ruler = 0;
    game.countries[4].ruler = 1;
    Armies w;
    w.a0 = add_general(0, RANK_GENERAL, UNIT_FOOT, 40);
    w.a1 = add_general(0, RANK_GENERAL, UNIT_FOOT, 40);
    w.d0 = add_general(1, RANK_LORD, UNIT_FOOT, 40);
    w.d1 = add_general(1, RANK_GENERAL, UNIT_FOOT, 0);
    game.bushos[1].country = 4;  // clan 1's daimyo lives in country 5
    set_side(0, 0, 300, {w.a0, w.a1});
    set_side(1, 1, 100, {w.d0, w.d1});
    return w;
}

TEST(ApplyWarResult, AConquestWithoutTheDaimyoTakesOnlyThatCountry) {
    Armies w = clans_at_war();
    battle.winner = 0;
    apply_war_result();
    EXPECT_EQ(game.countries[1].ruler, 0);
    EXPECT_EQ(game.countries[4].ruler, 1);
    EXPECT_EQ(game.countries[1].rice, 400);
    EXPECT_EQ(game.bushos[w.a0].country, 1);
    EXPECT_EQ(game.bushos[w.a0].rank, RANK_LORD) << "the commander becomes castle lord";
    EXPECT_EQ(game.bushos[w.a1].rank, RANK_GENERAL);
    EXPECT_EQ(game.bushos[w.d0].rank, RANK_GENERAL) << "the old lord now serves the conqueror";
    EXPECT_EQ(game.bushos[w.d0].country, 1);
    EXPECT_EQ(game.bushos[1].country, 4);
}

TEST(ApplyWarResult, AConquestOfTheDaimyosSeatDestroysTheClan) {
    Armies w = clans_at_war();
    game.bushos[1].country = 1;
    battle.war_sides[1].provisions = 800;  // 300 + 800 is kept at 999
    set_side(1, 1, 800, {1, w.d0});
    set_side(0, 0, 300, {0, w.a1});  // clan 0's daimyo leads and moves his seat
    battle.winner = 0;
    apply_war_result();
    EXPECT_EQ(game.countries[1].rice, 999);
    EXPECT_EQ(game.countries[1].ruler, 0);
    EXPECT_EQ(game.countries[4].ruler, 0) << "every country of the fallen clan passes";
    EXPECT_EQ(game.bushos[1].country, COUNTRY_EXILED);
    EXPECT_EQ(game.bushos[0].rank, RANK_DAIMYO);
    EXPECT_EQ(game.bushos[0].country, 1);
    EXPECT_NE(screen_text().find(u8"家02 殿らは滅亡した！"), std::string::npos);
}

TEST(ApplyWarResult, ABeatenAttackerIsCapturedWhole) {
    Armies w = clans_at_war();
    set_side(0, 0, 300, {w.a0, 0, w.a1});  // the daimyo of clan 0 marched along
    battle.winner = 1;
    apply_war_result();
    for (int b : {w.a0, 0, w.a1}) EXPECT_EQ(game.bushos[b].rank, RANK_GENERAL);
    EXPECT_EQ(game.bushos[w.a0].country, 1);
    EXPECT_EQ(game.bushos[w.a1].country, 1);
    EXPECT_EQ(game.bushos[0].country, COUNTRY_EXILED) << "the captured daimyo's clan is gone";
    EXPECT_EQ(game.countries[0].ruler, 1);
    EXPECT_EQ(game.countries[3].ruler, 1);
    EXPECT_EQ(game.countries[1].ruler, 1);
    EXPECT_EQ(game.countries[1].rice, 400);
}

TEST(ApplyWarResult, ARetreatingDefenderWithdrawsAndItsDaimyoTakesTheSeat) {
    Armies w = clans_at_war();
    game.bushos[1].country = 1;
    game.bushos[w.d0].rank = RANK_GENERAL;
    int lord5 = add_general(4, RANK_LORD, UNIT_FOOT, 10);
    set_side(1, 1, 100, {1, w.d0, w.d1});
    battle.winner = 0;
    battle.retreating = 1;
    battle.retreat_to = 4;
    apply_war_result();
    EXPECT_EQ(game.bushos[1].country, 4);
    EXPECT_EQ(game.bushos[w.d0].country, 4);
    EXPECT_EQ(game.bushos[w.d1].country, 0) << "a general without soldiers is taken to the winner's home";
    EXPECT_EQ(game.bushos[lord5].rank, RANK_GENERAL);
    EXPECT_EQ(game.bushos[1].rank, RANK_DAIMYO);
    EXPECT_EQ(game.countries[1].ruler, 0);
    EXPECT_EQ(game.countries[4].ruler, 1) << "no clan falls";
    EXPECT_EQ(battle.war_sides[1].last_member, -1);
}

// The lords of a country: its daimyo and castle lords.
int lords_in(int c) {
    int n = 0;
    for (const Busho& b : game.bushos)
        if (b.country == c && (b.rank == RANK_DAIMYO || b.rank == RANK_LORD)) ++n;
    return n;
}

// Whoever commands, a conquered country ends with one lord: the daimyo when he marched,
// otherwise the commander as its castle lord; the clan's home is where its daimyo sits.
TEST(ApplyWarResult, AConquestLeavesOneLordAndTheDaimyoSeatedWhereverHeMarched) {
    struct Case {
        const char* name;
        int commander_rank;  // the rank the commander marched with
        bool daimyo_marched;
        bool daimyo_commands;
    };
    const Case cases[] = {
        {"a general commands without the daimyo", RANK_GENERAL, false, false},
        {"the daimyo commands", RANK_GENERAL, true, true},
        {"a general commands the daimyo's army", RANK_GENERAL, true, false},
        // Everybody of the country marched, so its castle lord kept his rank.
        {"a castle lord commands the daimyo's army", RANK_LORD, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Armies w = clans_at_war();
        game.bushos[w.a0].rank = static_cast<int16_t>(c.commander_rank);
        if (c.daimyo_commands) set_side(0, 0, 300, {0, w.a0, w.a1});
        else if (c.daimyo_marched) set_side(0, 0, 300, {w.a0, 0, w.a1});
        battle.winner = 0;
        apply_war_result();
        EXPECT_EQ(lords_in(1), 1);
        EXPECT_EQ(game.bushos[w.a1].rank, RANK_GENERAL);
        if (c.daimyo_marched) {
            EXPECT_EQ(game.bushos[0].country, 1);
            EXPECT_EQ(game.bushos[0].rank, RANK_DAIMYO);
            EXPECT_EQ(find_castle_lord(1), 0) << "the conquered country is the clan's home";
            EXPECT_EQ(game.bushos[w.a0].rank, RANK_GENERAL) << "the commander stays a general";
        } else {
            EXPECT_EQ(find_castle_lord(1), w.a0);
            EXPECT_EQ(game.bushos[w.a0].rank, RANK_LORD);
            EXPECT_EQ(find_castle_lord(0), 0) << "the home stays where the daimyo stayed";
        }
        EXPECT_EQ(game.bushos[w.a0].country, 1);
        EXPECT_EQ(game.countries[1].ruler, 0);
    }
}

// Runs an ending in a child process on a headless host whose trace records the screens;
// returns the trace.
std::string ending_trace(const char* name, const char* keys, void (*setup)()) {
    std::string dir = fresh_dir(name);
    std::string key_path = dir + "/keys", trace_path = dir + "/trace";
    write_file(key_path, keys);
    EXPECT_EXIT(
        {
            setup();
            screen_reset(25);
            HostOptions o;
            o.kind = HOST_HEADLESS;
            o.keys_path = key_path.c_str();
            o.trace_path = trace_path.c_str();
            o.dump_path = nullptr;
            headless_host_open(o);
            apply_war_result();
            // The ending comes back to the caller with the game over; main then ends.
            end_program(game_ended() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    return read_file(trace_path);
}

TEST(EndingsDeath, ThePlayersDaimyoLosesHisSeatAndTheGameIsOverAfterEnter) {
    std::string trace = ending_trace("game-over", "x <enter>", [] {
        Armies w = clans_at_war();
        game.countries[29].is_player = 0;
        game.countries[1].is_player = game.countries[4].is_player = 1;
        game.bushos[1].country = 1;
        set_side(1, 1, 100, {1, w.d0});
        game.year = 1563;
        battle.winner = 0;
    });
    EXPECT_NE(trace.find(u8"家02 殿らは滅亡した！"), std::string::npos);
    EXPECT_NE(trace.find(u8"1563年　家02 殿 一族は 滅亡した！！"), std::string::npos) << trace;
    EXPECT_NE(trace.find(u8"Ｇａｍｅ　Ｏｖｅｒ"), std::string::npos);
    EXPECT_NE(trace.find("== key 3: <enter>"), std::string::npos) << "the keys before Enter are ignored";
    EXPECT_EQ(trace.find("END"), std::string::npos);
}

TEST(EndingsDeath, TheLastConquestUnitesTheLandAndEndsAfterSpace) {
    std::string trace = ending_trace("unification", "<enter>x<space>", [] {
        Armies w = clans_at_war();
        for (Country& c : game.countries) c.ruler = 0;
        game.countries[1].ruler = 1;
        game.bushos[1].country = 4;
        game.countries[4].ruler = 0;
        (void)w;
        game.year = 1575;
        game.month = 8;
        battle.winner = 0;
    });
    EXPECT_NE(trace.find(u8"1575年8月、"), std::string::npos) << trace;
    EXPECT_NE(trace.find(u8"家01 殿は、天下を統一した！"), std::string::npos);
    EXPECT_NE(trace.find(u8"== Ｇａｍｅ　Ｅｎｄ =="), std::string::npos);
    EXPECT_NE(trace.find("== key 3: <space>"), std::string::npos);
}

// The ends of a clan that a player leads, alone or in a hot-seat game: who is named, whether
// the game goes on, and who holds the fallen clan's countries. Clan 0 (countries 0 and 3)
// attacks clan 1 (countries 1 and 4) or clan 2 (countries 2 and 5).
enum class Fall {
    DAIMYO_UNDER_GENERAL,  // clan 0's daimyo marches behind a general and the army is beaten
    SEAT_TAKEN,            // clan 1's daimyo loses his seat, country 2
    LAST_COUNTRY_LOST,     // clan 1 holds only country 2, its lord defends; the daimyo sits in 3
    DAIMYO_FALLS_ABROAD,   // clan 1's daimyo sits in clan 2's country 3, which is taken
    FOREIGN_DAIMYO_FALLS,  // clan 2's daimyo sits in clan 1's country 2, which is taken
};

struct FallCase {
    const char* name;
    int players;
    int owner[3];  // is_player of clans 0, 1 and 2
    Fall how;
    std::vector<const char*> shown;
    std::vector<const char*> not_shown;
    int16_t end;
    int fallen_clan;  // the clan whose countries pass to the winner, -1 for none
};

TEST(PlayersFall, TheFallenClanIsNamedByItsHeadAndTheOthersPlayOn) {
    const FallCase cases[] = {
        // The head of the fallen clan is its daimyo, not the general who led the army.
        {"one player, his army with the daimyo falls", 1, {1, 0, 0}, Fall::DAIMYO_UNDER_GENERAL,
         {u8"家01 殿らは滅亡した！", u8"1560年　家01 殿 一族は 滅亡した！！", u8"Ｇａｍｅ　Ｏｖｅｒ"},
         {u8"将"}, GAME_OVER, 0},
        {"three players, player 2's seat is taken", 3, {1, 2, 3}, Fall::SEAT_TAKEN,
         {u8"家02 殿らは滅亡した！", u8"プレイヤー2の家02 殿 一族は滅亡した！！"},
         {u8"Ｇａｍｅ　Ｏｖｅｒ"}, GAME_GOES_ON, 1},
        {"two players, the last one standing falls", 2, {1, 0, 0}, Fall::DAIMYO_UNDER_GENERAL,
         {u8"家01 殿らは滅亡した！", u8"1560年　家01 殿 一族は 滅亡した！！", u8"Ｇａｍｅ　Ｏｖｅｒ"},
         {u8"プレイヤー1の"}, GAME_OVER, 0},
        // No clan falls with the country; the game-over screen still names the clan's head.
        {"one player, his last country falls while the daimyo is elsewhere", 1, {0, 1, 0},
         Fall::LAST_COUNTRY_LOST, {u8"1560年　家02 殿 一族は 滅亡した！！", u8"Ｇａｍｅ　Ｏｖｅｒ"},
         {u8"将", u8"らは滅亡した！"}, GAME_OVER, -1},
        {"three players, player 2's daimyo falls in player 3's country", 3, {1, 2, 3},
         Fall::DAIMYO_FALLS_ABROAD, {u8"家02 殿らは滅亡した！", u8"プレイヤー2の家02 殿 一族は滅亡した！！"},
         {u8"Ｇａｍｅ　Ｏｖｅｒ", u8"プレイヤー3の"}, GAME_GOES_ON, 1},
        {"two players, the last one's daimyo falls in a computer's country", 2, {0, 2, 0},
         Fall::DAIMYO_FALLS_ABROAD, {u8"家02 殿らは滅亡した！", u8"1560年　家02 殿 一族は 滅亡した！！"},
         {u8"将", u8"家03 殿 一族"}, GAME_OVER, 1},
        // Another clan's daimyo falls in the player's country: the player still has his own.
        {"one player, another clan's daimyo falls in his country", 1, {0, 1, 0},
         Fall::FOREIGN_DAIMYO_FALLS, {u8"家03 殿らは滅亡した！"}, {u8"Ｇａｍｅ　Ｏｖｅｒ"},
         GAME_GOES_ON, 2},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        Armies w = clans_at_war();
        game.countries[29].is_player = 0;
        game.countries[5].ruler = 2;
        game.players = static_cast<int16_t>(c.players);
        int lord3 = add_general(2, RANK_LORD, UNIT_FOOT, 40);
        switch (c.how) {
            case Fall::DAIMYO_UNDER_GENERAL:
                set_side(0, 0, 300, {w.a0, 0, w.a1});
                battle.winner = 1;
                break;
            case Fall::SEAT_TAKEN:
                game.bushos[1].country = 1;
                set_side(1, 1, 100, {1, w.d0});
                battle.winner = 0;
                break;
            case Fall::LAST_COUNTRY_LOST:
                game.countries[4].ruler = 4;
                game.bushos[1].country = 2;
                battle.winner = 0;
                break;
            case Fall::DAIMYO_FALLS_ABROAD:
                game.bushos[1].country = 2;
                game.bushos[2].country = 5;
                set_side(1, 2, 100, {lord3, 1});  // its castle lord commands
                battle.winner = 0;
                break;
            case Fall::FOREIGN_DAIMYO_FALLS:
                game.bushos[2].country = 1;
                set_side(1, 1, 100, {2, w.d0});
                battle.winner = 0;
                break;
        }
        for (int clan = 0; clan < 3; ++clan)
            for (Country& k : game.countries)
                if (k.ruler == clan) k.is_player = static_cast<int16_t>(c.owner[clan]);
        int winner_owner = c.owner[battle.winner == 0 ? 0 : 1];  // clan 1 defends when it wins
        open_keys_traced("x<enter>");
        apply_war_result();
        std::string trace = traced_screens();
        for (const char* s : c.shown) EXPECT_NE(trace.find(s), std::string::npos) << s << "\n" << trace;
        for (const char* s : c.not_shown) EXPECT_EQ(trace.find(s), std::string::npos) << s << "\n" << trace;
        EXPECT_EQ(game.end, c.end);
        if (c.fallen_clan == -1) continue;
        for (int k : {c.fallen_clan, c.fallen_clan + 3})
            EXPECT_EQ(game.countries[k].is_player, winner_owner) << "country " << k + 1;
    }
}

TEST(PlayersFall, TheUnificationNamesThePlayerWhoUnitedTheLand) {
    const struct {
        int players, owner;
        const char* shown;
    } cases[] = {
        {2, 2, u8"プレイヤー2の家01 殿は、天下を統一した！"},
        {2, 0, u8"\n家01 殿は、天下を統一した！"},  // the computer's daimyo
        {1, 1, u8"\n家01 殿は、天下を統一した！"},
    };
    for (const auto& c : cases) {
        clans_at_war();
        game.countries[29].is_player = 0;
        game.players = static_cast<int16_t>(c.players);
        for (Country& k : game.countries) k.ruler = 0;
        game.countries[1].ruler = 1;
        game.bushos[1].country = 4;
        game.countries[4].ruler = 0;
        for (Country& k : game.countries) k.is_player = static_cast<int16_t>(c.owner);
        game.countries[1].is_player = 0;
        battle.winner = 0;
        open_keys_traced("<space>");
        apply_war_result();
        std::string trace = traced_screens();
        EXPECT_NE(trace.find(c.shown), std::string::npos) << trace;
        EXPECT_EQ(game.end, GAME_UNIFIED);
    }
}

// The endings in English, on names of letters: no byte of a Japanese character on any screen.
void in_english() {
    set_text_language("en");
    for (int i = 0; i < BUSHO_MAX; ++i)
        std::snprintf(game.bushos[i].name, sizeof game.bushos[i].name, "Lord %d", i);
    std::snprintf(battle.side_names[0], sizeof battle.side_names[0], "Attackers");
    std::snprintf(battle.side_names[1], sizeof battle.side_names[1], "Defenders");
}

TEST(EndingsDeath, BothEndingsInEnglishShowNoJapaneseCharacter) {
    std::string over = ending_trace("game-over-en", "<enter>", [] {
        Armies w = clans_at_war();
        game.countries[29].is_player = 0;
        game.countries[1].is_player = game.countries[4].is_player = 1;
        game.bushos[1].country = 1;
        set_side(1, 1, 100, {1, w.d0});
        game.year = 1563;
        battle.winner = 0;
        in_english();
    });
    std::string united = ending_trace("unification-en", "<enter><space>", [] {
        clans_at_war();
        for (Country& c : game.countries) c.ruler = 0;
        game.countries[1].ruler = 1;
        game.bushos[1].country = 4;
        game.countries[4].ruler = 0;
        game.year = 1575;
        game.month = 8;
        battle.winner = 0;
        in_english();
    });
    EXPECT_NE(over.find("1563: Lord 1's clan has fallen!!"), std::string::npos) << over;
    EXPECT_NE(over.find("Game Over"), std::string::npos) << over;
    EXPECT_NE(united.find("Year 1575, month 8:"), std::string::npos) << united;
    EXPECT_NE(united.find("Lord 0 has united the realm!"), std::string::npos) << united;
    EXPECT_NE(united.find("== Game End =="), std::string::npos) << united;
    for (const std::string* t : {&over, &united})
        for (unsigned char c : *t) ASSERT_LT(c, 0x80) << *t;
}

}  // namespace
