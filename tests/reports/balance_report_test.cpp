// The balance report run as a program: scenarios of a known shape give reports of that shape,
// and the report's figures are those of the autoplay games it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "tests/reports/xml_check.h"
#include "tests/support/run_program.h"

namespace {

// These arrays have namespace scope so that the captureless lambdas handed to changed_fixture_dir
// can edit them. Each scenario test names a directory, changes the two arrays in its lambda, runs
// the program on that directory through report() and reads figures back out of the printed text.
Country cs[COUNTRY_COUNT];
Busho bs[BUSHO_SLOTS];

// Country 2's daimyo (slot 3) rules every country but country 1, which is left with nothing:
// no rice to hold out with, a general of one soldier.
void give_29_countries_to_one_clan() {
    // Starts at 1, so index 0, the country called 1, keeps its own ruler. A country's men sit in
    // blocks of three slots: c = 1 makes slot 3 the daimyo, c = 2 makes slot 6 a lord, and so on.
    for (int c = 1; c < COUNTRY_COUNT; ++c) {
        bs[3 * c].rank = c == 1 ? RANK_DAIMYO : RANK_LORD;
        cs[c].ruler = 3;
    }
}

std::string one_clan_of_29() {
    return changed_fixture_dir("balance_29", cs, bs, [] {
        give_29_countries_to_one_clan();
        // Slots 0 to 2 are the block of country index 0, the small clan's only men.
        for (int i = 0; i < 3; ++i) bs[i].soldiers = 1;
        cs[0].gold = cs[0].rice = cs[0].town = cs[0].kokudaka = cs[0].loyalty = 0;
    });
}

RunResult report(const std::string& dir, std::vector<std::string> options) {
    HeadlessRun run;
    run.dir = dir;
    run.options = std::move(options);
    return run_headless(run);
}

// A newline at the end of the text adds no empty last line, but blank lines inside it are kept and
// count in the size checks of the tests.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The report's row of a clan, found by its daimyo's name at the end of the row.
std::string row_of(const std::string& out, const std::string& daimyo) {
    // Compares the tail of each line byte by byte and takes the first match; a line that is
    // nothing but the name does not count. With no match the result is an empty string, which
    // parse_row turns into a row of -1s.
    for (const std::string& line : lines_of(out))
        if (line.size() > daimyo.size() && line.compare(line.size() - daimyo.size(), daimyo.size(), daimyo) == 0)
            return line;
    return "";
}

// The figures of a clan's row: games united, the median year (0 for "-"), games destroyed,
// the countries held at the end (the mean), the median year of the fall (0 for "-").
struct ClanRow {
    // The -1 defaults mark a row that was not found or not understood, so it can't pass for a real
    // row whose figures are 0.
    int countries = -1, united = -1, median = -1, destroyed = -1;
    double held = -1;
    int fell = -1;
};
ClanRow parse_row(const std::string& line) {
    ClanRow r;
    char median[16] = "", fell[16] = "";
    double share1 = 0, share2 = 0;
    // All eight conversions must succeed, which is what tells a clan's row from headings and
    // summary lines. A failed scan may already have filled some fields, so a fresh ClanRow is
    // returned instead of r. The two percentages are read only to step over them, and %15s leaves
    // room for the terminator in the 16-byte buffers. "29 6 100.0% 1571 0 0.0% 30.0 - name" gives
    // countries 29, united 6, median 1571, destroyed 0, held 30 and fell 0.
    if (std::sscanf(line.c_str(), "%d %d %lf%% %15s %d %lf%% %lf %15s", &r.countries, &r.united, &share1, median,
                    &r.destroyed, &share2, &r.held, fell) != 8)
        return ClanRow{};
    r.median = std::strcmp(median, "-") == 0 ? 0 : std::atoi(median);
    r.fell = std::strcmp(fell, "-") == 0 ? 0 : std::atoi(fell);
    return r;
}

TEST(BalanceReport, OneClanOf29CountriesUnitesTheLandInEveryGame) {
    std::string dir = one_clan_of_29();
    RunResult r = report(dir, {"--autoplay=30", "--runs=6", "--seed=10"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 5u) << r.out;
    // Six games from seed 10 end at 10 + 6 - 1 = 15.
    EXPECT_EQ(lines[0], "6 games of 30 years from 1560 on REDIZ.INI, seeds 10-15");
    // Two clans: the big one always unites, the small one is always destroyed.
    ClanRow big = parse_row(row_of(r.out, u8"氏02 殿")), small = parse_row(row_of(r.out, u8"氏01 殿"));
    EXPECT_EQ(big.countries, 29) << r.out;
    EXPECT_EQ(big.united, 6);
    // The year depends on how the games play out, so only its lower bound is fixed here.
    EXPECT_GE(big.median, 1560);
    EXPECT_EQ(big.destroyed, 0);
    EXPECT_EQ(small.countries, 1);
    EXPECT_EQ(small.united, 0);
    EXPECT_EQ(small.median, 0);
    EXPECT_EQ(small.destroyed, 6);
    // The small clan falls with the unification, in the same year.
    EXPECT_DOUBLE_EQ(big.held, 30.0);
    EXPECT_EQ(big.fell, 0);
    EXPECT_DOUBLE_EQ(small.held, 0.0);
    // With two clans, each game's fall and unification share a year, so both medians are taken
    // over the same list of years.
    EXPECT_EQ(small.fell, big.median);
    EXPECT_NE(r.out.find("undecided after 30 years: 0 of 6 games (0.0%)"), std::string::npos) << r.out;
}

// The lone country holds out with full armies and rice: some games it falls, some not.
std::string contested(const std::string& name) {
    // The shared setup runs first and the lines after it touch only country index 0 and its three
    // men. The directory name is a parameter so that each test using this scenario gets its own.
    return changed_fixture_dir(name, cs, bs, [] {
        give_29_countries_to_one_clan();
        cs[0].gold = 300;
        cs[0].rice = 999;
        cs[0].town = cs[0].kokudaka = cs[0].loyalty = 100;
        for (int i = 0; i < 3; ++i) bs[i].soldiers = 80;
    });
}

TEST(BalanceReport, FiguresAreThoseOfTheAutoplayGamesOnTheSameSeeds) {
    std::string dir = contested("balance_contested");
    std::vector<int> years;
    int undecided = 0;
    for (int seed = 0; seed < 8; ++seed) {
        // Without --runs the program plays one game and tells its outcome in words; these eight
        // outcomes are the reference for the table below.
        RunResult g = report(dir, {"--autoplay=30", "--seed=" + std::to_string(seed)});
        ASSERT_EQ(g.status, 0) << g.err;
        size_t at = g.out.find("unified ");
        if (at == std::string::npos) {
            EXPECT_NE(g.out.find("undecided after 30 years"), std::string::npos) << g.out;
            ++undecided;
            continue;
        }
        EXPECT_NE(g.out.find(u8"by 氏02 殿", at), std::string::npos) << g.out;
        // "unified " is eight characters long, so the four digits of the year start at at + 8.
        years.push_back(std::stoi(g.out.substr(at + 8, 4)));
    }
    // Must stop the test when no game was unified: size() - 1 is unsigned and would wrap round on
    // an empty list in the median's index below.
    ASSERT_FALSE(years.empty());
    std::sort(years.begin(), years.end());
    // No --seed is given, so the match with the loop above also requires that a report starts at
    // seed 0.
    RunResult r = report(dir, {"--autoplay=30", "--runs=8"});
    ASSERT_EQ(r.status, 0) << r.err;
    ClanRow big = parse_row(row_of(r.out, u8"氏02 殿")), small = parse_row(row_of(r.out, u8"氏01 殿"));
    EXPECT_EQ(big.united, static_cast<int>(years.size())) << r.out;
    // For an even count this is the lower of the two middle years: six years give index 5 / 2 = 2,
    // the third in order.
    EXPECT_EQ(big.median, years[(years.size() - 1) / 2]) << r.out;
    // There are only two clans, so each unification by the big one is also a destruction of the
    // small one.
    EXPECT_EQ(small.destroyed, static_cast<int>(years.size())) << r.out;
    EXPECT_NE(r.out.find("undecided after 30 years: " + std::to_string(undecided) + " of 8 games"),
              std::string::npos) << r.out;
}

TEST(BalanceReport, WithoutNeighboursEveryGameIsUndecidedAndSeedsWrapPast255) {
    std::string dir = changed_fixture_dir("balance_apart", cs, bs, [] {
        for (Country& c : cs) {
            std::memset(c.neighbors, 0, sizeof c.neighbors);
            std::memset(c.entry_sides, 0, sizeof c.entry_sides);
        }
    });
    RunResult r = report(dir, {"--autoplay=3", "--runs=8", "--seed=250"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 3u);
    // Counting on from 250, six games use 250 to 255 and the remaining two go on at 0 and 1.
    EXPECT_EQ(lines[0], "8 games of 3 years from 1560 on REDIZ.INI, seeds 250-255 and 0-1");
    int clans = 0;
    for (const std::string& line : lines) {
        // Lines without either character are headings or summaries and are passed over; the count
        // of 24 after the loop shows that the filter picked the right ones.
        if (line.find(u8"殿") == std::string::npos && line.find(u8"守") == std::string::npos) continue;
        ++clans;
        // Checks the exact spacing, which parse_row would let through. The first nine characters
        // are skipped because the country count differs from clan to clan; the next 39 are the
        // united, median and destroyed columns.
        EXPECT_EQ(line.substr(9, 39), "    0    0.0%            -    0    0.0%") << line;
        ClanRow row = parse_row(line);
        // Nobody can take land, so the mean held at the end equals the count at the start.
        EXPECT_DOUBLE_EQ(row.held, row.countries) << line;
        EXPECT_EQ(row.fell, 0) << line;
    }
    EXPECT_EQ(clans, 24) << r.out;  // thirty countries, six of them held for another clan
    EXPECT_NE(r.out.find("undecided after 3 years: 8 of 8 games (100.0%)"), std::string::npos) << r.out;
}

TEST(BalanceReport, GamesThatCannotRunAreCountedAsFailed) {
    std::string dir = fresh_dir("balance_no_pictures");
    write_fixture_data(dir);
    // Has to come after write_fixture_data, so that the data is complete but for this one file.
    std::remove((dir + "/rediz.cg2").c_str());
    RunResult r = report(dir, {"--autoplay=5", "--runs=3"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("3 games did not run to their end"), std::string::npos) << r.out;
    // The reason once, from the first game, not once a game.
    size_t first = r.err.find(u8"REDIZ.CG2 にエラーがあります。");
    ASSERT_NE(first, std::string::npos) << r.err;
    // Searching from first + 1 passes over the message already found, so a hit would be a second
    // mention.
    EXPECT_EQ(r.err.find(u8"REDIZ.CG2", first + 1), std::string::npos) << r.err;
}

TEST(BalanceReport, RefusesOptionsItCannotUse) {
    std::string dir = fresh_dir("balance_options");
    write_fixture_data(dir);
    struct Case {
        std::vector<std::string> options;
        int status;
    };
    // Status 2 stands for a command line that is refused, 1 for a file that can't be used. Either
    // way nothing may reach standard output.
    const Case cases[] = {
        {{"--runs=4"}, 2},                      // no --autoplay
        {{"--autoplay=5", "--runs=0"}, 2},
        {{"--autoplay=5", "--runs=257"}, 2},    // 256 seeds make 256 different games
        {{"--autoplay=5", "--runs=x"}, 2},
        {{"--autoplay=5", "--csv=games.csv"}, 2},  // a table of games needs the games
        {{"--autoplay=5", "--runs=2", "--plot="}, 2},
        {{"--autoplay=5", "--runs=2", "--csv=no/such/folder/games.csv"}, 1},  // said before playing
        {{"--autoplay=5", "--runs=2", "--players=2"}, 2},  // computer-only games have no players
        {{"--autoplay=5", "--players=2"}, 2},
        {{"--autoplay=5", "--message-wait=key"}, 2},
    };
    for (const Case& c : cases) {
        RunResult r = report(dir, c.options);
        // Expectations that don't stop the test let the remaining cases run; the last option of
        // the list names the case that failed.
        EXPECT_EQ(r.status, c.status) << c.options.back() << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // Built by hand because report() has no way to pass args. The options are valid here, so the
    // failure comes from the scenario file named.
    HeadlessRun missing;
    missing.dir = dir;
    missing.options = {"--autoplay=5", "--runs=2"};
    missing.args = {"nothing-here.ini"};
    RunResult r = run_headless(missing);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
}

}  // namespace

namespace {

TEST(BalanceReport, ShippedScenarioHasARowForEveryClan) {
    std::string dir = fresh_dir("balance_shipped");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the shipped data is not built";
    RunResult r = report(dir, {"--autoplay=5", "--runs=4"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    int rows = 0, countries = 0;
    for (const std::string& line : lines_of(r.out)) {
        ClanRow row = parse_row(line);
        // A count still at -1 means parse_row did not recognise the line as a clan's row.
        if (row.countries < 0) continue;
        ++rows;
        countries += row.countries;
    }
    // The sum shows that no clan is left out and no country is counted twice.
    EXPECT_EQ(countries, COUNTRY_COUNT) << r.out;
    EXPECT_GT(rows, 1);
    EXPECT_NE(r.out.find("undecided after 5 years: 4 of 4 games"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// One clan in one year of one game. The fields stand in the order of the CSV columns, and
// parse_csv relies on that when it fills them by position.
struct CsvRow {
    int game = 0, seed = 0, year = 0;
    std::string clan;
    int countries = 0, soldiers = 0;
};

std::vector<CsvRow> parse_csv(const std::string& text, std::string* header) {
    std::vector<CsvRow> rows;
    std::vector<std::string> lines = lines_of(text);
    // Empty text leaves the header untouched, so the caller's comparison with the expected header
    // fails.
    if (lines.empty()) return rows;
    *header = lines[0];
    for (size_t n = 1; n < lines.size(); ++n) {
        std::vector<std::string> f;
        std::istringstream in(lines[n]);
        // Splits at every comma and knows no quoting, so a clan name containing a comma would give
        // too many fields.
        for (std::string field; std::getline(in, field, ',');) f.push_back(field);
        EXPECT_EQ(f.size(), 6u) << lines[n];
        // The expectation above only records the failure; without this skip a short line would be
        // indexed past its end.
        if (f.size() != 6) continue;
        rows.push_back(CsvRow{std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[2]), f[3], std::stoi(f[4]), std::stoi(f[5])});
    }
    return rows;
}

// Takes a copy, so sorting leaves the caller's list alone. 1570, 1565, 1580, 1572 gives index 3 /
// 2 = 1 of the sorted list, 1570. An empty list gives 0, the same value parse_row uses for "-".
int lower_median(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[(v.size() - 1) / 2];
}

// The CSV file holds every game year by year, and its last years are the table's figures;
// the plot is well-formed XML with a line per clan and one for the clans standing, over
// every year, each clan's line named.
TEST(BalanceReport, CsvAndPlotOfASmallReportAgreeWithItsTable) {
    std::string dir = contested("balance_files");
    RunResult r = report(dir, {"--autoplay=30", "--runs=4", "--seed=2", "--csv=games.csv", "--plot=games.svg"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string big_name = u8"氏02 殿", small_name = u8"氏01 殿";
    ClanRow big = parse_row(row_of(r.out, big_name)), small = parse_row(row_of(r.out, small_name));

    std::string header;
    std::vector<CsvRow> rows = parse_csv(read_file(dir + "/games.csv"), &header);
    EXPECT_EQ(header, "game,seed,year,clan,countries,soldiers");
    // The maps keep years in ascending order, which the year-by-year check and the use of rbegin()
    // for the last year depend on.
    std::map<int, std::map<int, std::vector<CsvRow>>> by_game;  // game, year, the clans
    for (const CsvRow& row : rows) {
        EXPECT_TRUE(row.clan == big_name || row.clan == small_name) << row.clan;
        // A clan with no country has no row, so the number of rows in a year is the number of
        // clans still standing.
        EXPECT_GE(row.countries, 1);
        EXPECT_GE(row.soldiers, 0);
        EXPECT_EQ(row.seed, row.game + 1) << "games 1-4 on seeds 2-5";
        by_game[row.game][row.year].push_back(row);
    }
    ASSERT_EQ(by_game.size(), 4u);
    std::vector<int> unified_in, fell_in;
    int big_held = 0;
    for (auto& [game, years] : by_game) {
        SCOPED_TRACE(game);
        int expected_year = 1560;
        for (auto& [year, clans] : years) {
            // The expected year moves on by one each time, so a missing year or a wrong first year
            // shows up.
            EXPECT_EQ(year, expected_year++) << "one row a year, from 1560";
            int held = 0;
            for (const CsvRow& row : clans) held += row.countries;
            EXPECT_EQ(held, COUNTRY_COUNT) << year;
        }
        const std::vector<CsvRow>& last = years.rbegin()->second;
        bool united = last.size() == 1;
        if (united) {
            EXPECT_EQ(last[0].clan, big_name);
            unified_in.push_back(years.rbegin()->first);
            // The small clan's fall: the first year it no longer appears, its last one.
            int fell = 1560;
            // Years ascend, so the last year with both clans decides: both present up to 1565
            // gives 1566. If they never appear together, the fall stays at 1560.
            for (auto& [year, clans] : years)
                if (clans.size() == 2) fell = year + 1;
            fell_in.push_back(fell);
        } else {
            EXPECT_EQ(years.rbegin()->first, 1589) << "thirty years, 1560 to 1589";
        }
        // Runs for united and undecided games alike, since the table's mean of countries held
        // covers all four.
        for (const CsvRow& row : last)
            if (row.clan == big_name) big_held += row.countries;
    }
    EXPECT_EQ(big.united, static_cast<int>(unified_in.size())) << r.out;
    EXPECT_EQ(big.median, lower_median(unified_in)) << r.out;
    EXPECT_EQ(small.destroyed, static_cast<int>(fell_in.size())) << r.out;
    EXPECT_EQ(small.fell, lower_median(fell_in)) << r.out;
    EXPECT_NEAR(big.held, big_held / 4.0, 0.05) << r.out;
    // Each year's rows add up to all thirty countries, so the small clan has whatever the big one
    // lacks: a big_held of 117 out of 120 means 29.25 and 0.75.
    EXPECT_NEAR(small.held, (4 * COUNTRY_COUNT - big_held) / 4.0, 0.05) << r.out;

    std::vector<XmlElement> svg;
    std::string error = check_xml(read_file(dir + "/games.svg"), &svg);
    ASSERT_EQ(error, "");
    // Guards the svg[0] accesses that follow.
    ASSERT_FALSE(svg.empty());
    EXPECT_EQ(svg[0].name, "svg");
    EXPECT_EQ(svg[0].attributes["xmlns"], "http://www.w3.org/2000/svg");
    int lines = 0;
    std::string texts;
    for (const XmlElement& e : svg) {
        if (e.name == "text") texts += e.text + "\n";
        if (e.name != "polyline") continue;
        ++lines;
        // Points are separated by blanks, so each word read is one point. The count must be 30
        // even though games may be unified earlier.
        std::istringstream points(e.attributes.at("points"));
        int n = 0;
        for (std::string point; points >> point;) ++n;
        EXPECT_EQ(n, 30) << "a point a year";
    }
    EXPECT_EQ(lines, 3) << "two clans and the clans standing";
    EXPECT_NE(texts.find(big_name), std::string::npos) << texts;
    EXPECT_NE(texts.find(small_name), std::string::npos) << texts;
}

// Tests the checker itself, because the plot test takes an empty error string as proof of
// well-formed XML.
TEST(XmlCheck, RefusesWhatNoXmlReaderTakes) {
    std::vector<XmlElement> e;
    EXPECT_EQ(check_xml("<?xml version=\"1.0\"?>\n<a b=\"&amp;&#x41;\"><!-- c --><c/>t&lt;&#65;</a>\n", &e), "");
    ASSERT_EQ(e.size(), 2u);
    // References stay as written instead of being expanded, and text after the child element still
    // belongs to the parent.
    EXPECT_EQ(e[0].text, "t&lt;&#65;");
    // Each string breaks one rule: an unclosed or mismatched tag, an unquoted or repeated
    // attribute, an undeclared entity, a second root, a byte that is not UTF-8, a bare < in text
    // or in a value, and text outside the root.
    for (const char* bad : {"<a>", "<a></b>", "<a x=1/>", "<a x='1' x='2'/>", "<a>&nbsp;</a>", "<a/><b/>",
                            "\xff<a/>", "<a>x < y</a>", "<a x='<'/>", "text<a/>"})
        EXPECT_NE(check_xml(bad, &e), "") << bad;
}

}  // namespace
