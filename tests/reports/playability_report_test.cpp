// The playability report run as a program: the January table from a scenario's figures, the
// scripted players' games played through the game's own prompts, and the computer-only
// figures those of the games the balance report plays on the same seeds.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "tests/reports/xml_check.h"
#include "tests/support/run_program.h"

namespace {

Country cs[COUNTRY_COUNT];
Busho bs[BUSHO_SLOTS];

RunResult report(const std::string& dir, std::vector<std::string> options) {
    HeadlessRun run;
    run.dir = dir;
    run.options = std::move(options);
    run.guard_seconds = 120;
    return run_headless(run);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The row of a clan in the table that starts with `heading`, found by the daimyo's name at
// its start; the words after the name.
std::vector<std::string> row_in(const std::string& out, const std::string& heading, const std::string& daimyo) {
    bool in = false;
    for (const std::string& line : lines_of(out)) {
        if (line.rfind(heading, 0) == 0) in = true;
        else if (line.empty()) in = false;
        if (!in || line.rfind(daimyo, 0) != 0) continue;
        std::vector<std::string> words;
        std::istringstream w(line.substr(daimyo.size()));
        for (std::string word; w >> word;) words.push_back(word);
        return words;
    }
    return {};
}

std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

TEST(PlayabilityReport, JanuaryTableTellsTheOrdersTheLordsAndTheMonthsToWait) {
    std::string dir = changed_fixture_dir("playability_january", cs, bs, [] {
        bs[1].politics = 80;  // a general of clan 1 who can conscript at once
        bs[6].politics = 20;  // clan 3's lord: too few points to command a defence
        bs[7].politics = bs[8].politics = 20;
    });
    RunResult r = report(dir, {"--playability=1", "--runs=1", "--strategies=none"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string table = "clan ";
    // countries, best action, the six orders, lords able, months to a domestic order and to
    // a conscription.
    EXPECT_EQ(joined(row_in(r.out, table, u8"氏01 殿")), "1 80 L T M R D C 1 of 1 0 0") << r.out;
    // Clan 3 at 20: a look and a carry; (20 + 50) / 5 = 14 points a month make 62 in April
    // (month 3) and 90 in June (month 5).
    EXPECT_EQ(joined(row_in(r.out, table, u8"氏03 殿")), "1 20 L T . . . . 0 of 1 3 5") << r.out;
    EXPECT_EQ(joined(row_in(r.out, table, u8"氏06 殿")), "1 50 L T M R . . 1 of 1 1 2") << r.out;
    // Clan 2 holds 上野 through its castle lord: two countries, two lords.
    EXPECT_EQ(joined(row_in(r.out, table, u8"氏02 殿")), "2 50 L T M R . . 2 of 2 1 2") << r.out;
    EXPECT_NE(r.out.find("clans able to give a domestic order in January: 1 of 24"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("daimyo and castle lords able to command a defence in January: 29 of 30"),
              std::string::npos) << r.out;
}

// The player's clan holds 29 countries; the last one has one soldier a general and no rice.
std::string one_clan_of_29(const std::string& name) {
    return changed_fixture_dir(name, cs, bs, [] {
        for (int c = 1; c < COUNTRY_COUNT; ++c) {
            bs[3 * c].rank = c == 1 ? RANK_DAIMYO : RANK_LORD;
            cs[c].ruler = 3;
        }
        for (int i = 0; i < 3; ++i) bs[i].soldiers = 1;
        cs[0].rice = 1;
    });
}

TEST(PlayabilityReport, ScriptedPlayersPlayThroughTheGamesOwnCommands) {
    std::string dir = one_clan_of_29("playability_players");
    RunResult r = report(dir, {"--playability=6", "--runs=3", "--seed=40"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // turn, 5 years, 20 years, countries held, and for conquer the unifications and their
    // median year.
    std::vector<std::string> rest = row_in(r.out, "rest ", u8"氏02 殿");
    std::vector<std::string> conquer = row_in(r.out, "conquer ", u8"氏02 殿");
    // Resting, nobody takes the last country and nobody can take his.
    EXPECT_EQ(joined(rest), "3 3 0 29.0") << r.out;
    // Marching, he takes it in the first year: the war order, the picker and the rice prompt
    // answered key by key.
    ASSERT_EQ(conquer.size(), 6u) << r.out;
    EXPECT_EQ(conquer[3], "30.0") << r.out;
    EXPECT_EQ(conquer[4], "3") << r.out;
    EXPECT_EQ(conquer[5], "1560") << r.out;
    // The lone country's player is destroyed whatever he does, and never unites.
    std::vector<std::string> lone = row_in(r.out, "conquer ", u8"氏01 殿");
    ASSERT_EQ(lone.size(), 6u) << r.out;
    EXPECT_EQ(lone[1], "0") << r.out;
    EXPECT_EQ(lone[3], "0.0") << r.out;
    EXPECT_EQ(lone[5], "-") << r.out;
}

// The rows of one table of the section played against one temper.
std::vector<std::string> row_against(const std::string& out, const std::string& temper, const std::string& heading,
                                     const std::string& daimyo) {
    std::string::size_type at = out.find("=== Against the " + temper + " computer");
    if (at == std::string::npos) return {};
    return row_in(out.substr(at), heading, daimyo);
}

TEST(PlayabilityReport, PlaysAgainstEachTemperAsItsTitleQuestionSetsIt) {
    // The lone country's seat holds 36 soldiers; each neighbour can send 60 (two of its three
    // bands of 30, leaving three tenths home) and has no gold to conscript more: the cautious
    // computer needs twice a seat's soldiers (72) and never marches, the aggressive one needs
    // one and a half (54) and does. The resting player loses his country only against the
    // aggressive computer, which the script has to choose at the title screen.
    std::string dir = changed_fixture_dir("playability_tempers", cs, bs, [] {
        for (int c = 1; c < COUNTRY_COUNT; ++c) {
            bs[3 * c].rank = c == 1 ? RANK_DAIMYO : RANK_LORD;
            cs[c].ruler = 3;
            cs[c].gold = 0;
            cs[c].town = cs[c].loyalty = 1;
        }
        bs[1].soldiers = bs[2].soldiers = 3;
    });
    RunResult r = report(dir, {"--playability=1", "--runs=4", "--strategies=rest"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> cautious = row_against(r.out, "cautious", "rest ", u8"氏01 殿");
    std::vector<std::string> aggressive = row_against(r.out, "aggressive", "rest ", u8"氏01 殿");
    ASSERT_EQ(cautious.size(), 4u) << r.out;
    ASSERT_EQ(aggressive.size(), 4u) << r.out;
    EXPECT_EQ(cautious[3], "1.0") << r.out;
    EXPECT_LT(std::stod(aggressive[3]), 1.0) << r.out;
    // The computer-only games are counted against each temper, and the goals told for both.
    EXPECT_NE(r.out.find("Goals against the cautious computer"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Goals against the aggressive computer"), std::string::npos) << r.out;

    RunResult one = report(dir, {"--playability=1", "--runs=4", "--strategies=rest", "--tempers=cautious"});
    ASSERT_EQ(one.status, 0) << one.out << one.err;
    EXPECT_EQ(one.out.find("=== Against the aggressive"), std::string::npos) << one.out;
}

TEST(PlayabilityReport, CountsRuinedCountriesAndShutBordersAndNamesTheScenariosYear) {
    // No town, land or loyalty and no gold or rice to build with: every country stays
    // under the ruin line (a year's gold and bad-harvest rice below 10) for good.
    std::string dir = changed_fixture_dir("playability_ruined", cs, bs, [] {
        for (Country& c : cs) {
            c.gold = c.rice = 1;
            c.town = c.kokudaka = c.loyalty = 0;
        }
        cs[0].reserved[0] = 1570;
    });
    RunResult r = report(dir, {"--playability=10", "--runs=2", "--strategies=none", "--tempers=cautious"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("January 1570"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("clans destroyed in 1570"), std::string::npos) << r.out;
    // The row after the table's two heading lines: years, median, mean.
    std::vector<std::string> lines = lines_of(r.out.substr(r.out.find("countries ruined")));
    ASSERT_GE(lines.size(), 3u) << r.out;
    std::istringstream row(lines[2]);
    std::string after, median, mean;
    row >> after >> median >> mean;
    EXPECT_EQ(after + " " + median + " " + mean, "10 30 30.0") << r.out;
    // Nor can anybody march: every border is shut by the attacker's empty granary.
    lines = lines_of(r.out.substr(r.out.find("borders between clans")));
    ASSERT_GE(lines.size(), 3u) << r.out;
    std::istringstream blocked(lines[2]);
    int by_rice = 0, by_garrison = -1;
    blocked >> after >> by_rice >> by_garrison;
    EXPECT_EQ(after, "10") << r.out;
    EXPECT_GT(by_rice, 30) << r.out;
    EXPECT_EQ(by_garrison, 0) << r.out;
}

TEST(PlayabilityReport, ConquerMarchesOnAGarrisonWhoseLordCannotCommandThoughItIsLarger) {
    // The last country holds 100 soldiers, all with its lord, who has 20 action points and
    // gains 4 a month: a war on it is won before a blow, whatever the armies. Every army the
    // player can gather (five generals of 15) is smaller, he has no gold to conscript more,
    // and the lord cannot march on him.
    std::string dir = changed_fixture_dir("playability_helpless", cs, bs, [] {
        for (int c = 1; c < COUNTRY_COUNT; ++c) {
            bs[3 * c].rank = c == 1 ? RANK_DAIMYO : RANK_LORD;
            cs[c].ruler = 3;
            cs[c].gold = 0;  // nor can he conscript more this year
            cs[c].town = cs[c].loyalty = 1;
        }
        for (int i = 3; i < 3 * COUNTRY_COUNT; ++i) bs[i].soldiers = 15;
        bs[0].politics = 20;
        bs[0].combat = 1;
        bs[0].soldiers = 100;
        bs[1].soldiers = bs[2].soldiers = 0;
        cs[0].rice = 999;
    });
    RunResult r = report(dir, {"--playability=2", "--runs=2", "--strategies=conquer"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> conquer = row_in(r.out, "conquer ", u8"氏02 殿");
    ASSERT_EQ(conquer.size(), 6u) << r.out;
    EXPECT_EQ(conquer[4], "2") << r.out;
    EXPECT_EQ(conquer[5], "1560") << r.out;
}

TEST(PlayabilityReport, ComputerOnlyFiguresAreThoseOfTheBalanceReportsGames) {
    // The lone country holds out with full armies: some games it falls, some not.
    std::string dir = changed_fixture_dir("playability_contested", cs, bs, [] {
        for (int c = 1; c < COUNTRY_COUNT; ++c) {
            bs[3 * c].rank = c == 1 ? RANK_DAIMYO : RANK_LORD;
            cs[c].ruler = 3;
        }
        cs[0].gold = 300;
        cs[0].rice = 999;
        cs[0].town = cs[0].kokudaka = cs[0].loyalty = 100;
        for (int i = 0; i < 3; ++i) bs[i].soldiers = 80;
    });
    RunResult balance = report(dir, {"--autoplay=30", "--runs=8"});
    ASSERT_EQ(balance.status, 0) << balance.err;
    int united = -1, median = 0;
    for (const std::string& line : lines_of(balance.out))
        if (line.find(u8"氏02 殿") != std::string::npos) std::sscanf(line.c_str(), "%*d %d %*f%% %d", &united, &median);
    ASSERT_GT(united, 0) << balance.out;
    ASSERT_LT(united, 8) << balance.out;

    RunResult r = report(dir, {"--playability=30", "--runs=8", "--strategies=none", "--jobs=3"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::string expected = "united: " + std::to_string(united) + " of 8 games (" +
                           std::to_string(united * 100 / 8) + "." + std::to_string(united * 1000 / 8 % 10) +
                           "%), median year " + std::to_string(median);
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
    // Two clans at the start; one or two after a year.
    EXPECT_NE(r.out.find("Computer-only games: 8 of 8 ran 30 years"), std::string::npos) << r.out;
}

std::vector<std::string> fields_of(const std::string& row) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(row);
    while (std::getline(in, field, ',')) fields.push_back(field);
    if (!row.empty() && row.back() == ',') fields.emplace_back();
    return fields;
}

TEST(PlayabilityReport, CsvAndPlotHoldEveryGameOfBothTempers) {
    std::string dir = fresh_dir("playability_files");
    write_fixture_data(dir);
    RunResult r = report(dir, {"--playability=4", "--runs=2", "--seed=7", "--strategies=rest", "--csv=games.csv",
                               "--plot=games.svg"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> csv = lines_of(read_file(dir + "/games.csv"));
    ASSERT_FALSE(csv.empty());
    // The old columns where they were, the temper after them.
    EXPECT_EQ(csv[0], "game,seed,strategy,clan,year,clans,conquests,strong,player_countries,temper");
    struct Count {
        int computer = 0, players = 0;
        std::set<std::string> computer_seeds;
    };
    std::map<std::string, Count> by_temper;
    std::map<std::string, std::set<std::string>> tempers_of_game;
    for (size_t i = 1; i < csv.size(); ++i) {
        std::vector<std::string> f = fields_of(csv[i]);
        ASSERT_EQ(f.size(), 10u) << csv[i];
        Count& c = by_temper[f[9]];
        if (f[2] == "computer") {
            ++c.computer;
            c.computer_seeds.insert(f[1]);
        } else if (f[2] == "rest") {
            ++c.players;
        }
        tempers_of_game[f[0]].insert(f[9]);
    }
    ASSERT_EQ(by_temper.size(), 2u) << "cautious and aggressive, and no other";
    for (const char* temper : {"cautious", "aggressive"}) {
        const Count& c = by_temper[temper];
        EXPECT_EQ(c.computer, 2 * 4) << temper << ": a row a year of each computer-only game";
        EXPECT_EQ(c.players, 24 * 2) << temper << ": a row for each scripted game: 24 clans, two seeds";
        // Each temper's games are played on the seeds asked for.
        EXPECT_EQ(c.computer_seeds, (std::set<std::string>{"7", "8"})) << temper;
    }
    EXPECT_EQ(tempers_of_game.size(), 2u * (2 + 24 * 2)) << "a number of its own for every game";
    for (const auto& [game, tempers] : tempers_of_game) EXPECT_EQ(tempers.size(), 1u) << "game " << game;

    std::vector<XmlElement> svg;
    ASSERT_EQ(check_xml(read_file(dir + "/games.svg"), &svg), "");
    // A set of panels a temper, in the report's order: the clans standing (median, two
    // quartiles), the conquests, the resting player.
    std::vector<std::string> headings;
    int lines = 0;
    for (const XmlElement& e : svg) {
        lines += e.name == "polyline";
        if (e.name == "text" && e.text.rfind("Against the ", 0) == 0) headings.push_back(e.text);
    }
    EXPECT_EQ(lines, 2 * 5);
    EXPECT_EQ(headings, (std::vector<std::string>{
                            "Against the cautious computer: 2 computer-only games, 48 scripted players",
                            "Against the aggressive computer: 2 computer-only games, 48 scripted players"}));

    // One temper asked for, one set of panels and rows of that temper only.
    RunResult one = report(dir, {"--playability=4", "--runs=2", "--strategies=none", "--tempers=aggressive",
                                 "--csv=one.csv", "--plot=one.svg"});
    ASSERT_EQ(one.status, 0) << one.out << one.err;
    csv = lines_of(read_file(dir + "/one.csv"));
    ASSERT_EQ(csv.size(), 1u + 2 * 4);
    for (size_t i = 1; i < csv.size(); ++i) EXPECT_EQ(fields_of(csv[i]).back(), "aggressive") << csv[i];
    ASSERT_EQ(check_xml(read_file(dir + "/one.svg"), &svg), "");
    headings.clear();
    for (const XmlElement& e : svg)
        if (e.name == "text" && e.text.rfind("Against the ", 0) == 0) headings.push_back(e.text);
    EXPECT_EQ(headings, (std::vector<std::string>{"Against the aggressive computer: 2 computer-only games, 0 scripted players"}));
}

TEST(PlayabilityReport, RefusesOptionsItCannotUse) {
    std::string dir = fresh_dir("playability_options");
    write_fixture_data(dir);
    struct Case {
        std::vector<std::string> options;
        int status;
    };
    const Case cases[] = {
        {{"--playability=0"}, 2},
        {{"--playability=5", "--jobs=0"}, 2},
        {{"--playability=5", "--strategies="}, 2},
        {{"--playability=5", "--strategies=rest,sleep"}, 2},
        {{"--jobs=4"}, 2},  // nothing to run the jobs of
        {{"--playability=5", "--runs=2", "--csv=no/such/folder/games.csv"}, 1},  // said before playing
        // Computer-only games and scripted players have no one to take turns with or to wait
        // for: refused at once, not played for ever.
        {{"--playability=5", "--runs=1", "--players=2"}, 2},
        {{"--playability=5", "--runs=1", "--message-wait=key"}, 2},
        {{"--playability=5", "--runs=1", "--autoplay=5"}, 2},
    };
    for (const Case& c : cases) {
        RunResult r = report(dir, c.options);
        EXPECT_EQ(r.status, c.status) << c.options.back() << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace
