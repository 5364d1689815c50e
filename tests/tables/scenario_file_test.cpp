// The initial-values file: its size rules, the game's corrections on reading, the checks
// that refuse a file which would send the program outside its tables, and writes that never
// cost the file they replace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "tables/world.h"
#include "tests/support/foundation_fixture.h"
#include "text/text.h"

namespace {

// What the tests write to files, kept apart from the live tables in game, so that a comparison
// shows what a read really brought in. The tests share both arrays, and each one that uses them
// calls make_sound_tables first.
Country file_cs[COUNTRY_COUNT];
Busho file_bs[BUSHO_SLOTS];

// The file's layout is the two tables as they lie in memory, countries first: 30 records of 76
// bytes make 2280, 201 generals of 38 bytes make 7638, together 9918.
std::string table_bytes(const Country* cs, const Busho* bs) {
    return std::string(reinterpret_cast<const char*>(cs), SCENARIO_COUNTRIES_BYTES) +
           std::string(reinterpret_cast<const char*>(bs), SCENARIO_BUSHOS_BYTES);
}

// A copy of the live tables as bytes, to compare before and after a read.
std::string memory_tables() { return table_bytes(game.countries, game.bushos); }

// Fills the live tables with something a failed read must leave alone.
void fill_live_tables() {
    // Two different fillings tell the tables apart; any 16-bit field of a general then reads
    // 0x2222.
    std::memset(game.countries, 0x11, sizeof game.countries);
    std::memset(game.bushos, 0x22, sizeof game.bushos);
}

// Each neighbour is two digits counted from 1, and the entry letter at the same position belongs
// to it: "0203" with "WN" means country 2 from W and country 3 from N.
TEST(BuiltinCountries, NeighboursAreMutualAndEveryOneHasAnEntryEdge) {
    // is_adjacent looks in the live tables, so the built-in ones have to be copied there first.
    std::memcpy(game.countries, builtin_countries, sizeof game.countries);
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        const Country& k = builtin_countries[c];
        int pairs = static_cast<int>(std::strlen(k.neighbors)) / 2;
        // These two are ASSERTs because the loop below indexes both strings by pair; an odd length
        // or a missing letter would make it read the wrong characters.
        ASSERT_EQ(std::strlen(k.neighbors) % 2, 0u) << c + 1;
        ASSERT_EQ(static_cast<int>(std::strlen(k.entry_sides)), pairs) << c + 1;
        EXPECT_EQ(k.ruler, c);
        EXPECT_EQ(k.control, 1);
        for (int p = 0; p < pairs; ++p) {
            EXPECT_NE(std::strchr("WNES", k.entry_sides[p]), nullptr) << c + 1;
            // From the shown number to the index: "11" gives 1 * 10 + 1 - 1 = 10.
            int n = (k.neighbors[2 * p] - '0') * 10 + (k.neighbors[2 * p + 1] - '0') - 1;
            ASSERT_TRUE(n >= 0 && n < COUNTRY_COUNT) << c + 1;
            // Asks in the opposite direction, from the neighbour back to c, so a border listed on
            // one side only fails here.
            EXPECT_TRUE(is_adjacent(n, c)) << n + 1 << " does not list " << c + 1;
        }
    }
}

// The generals start as 0x33 bytes, so a load that left them alone would show 0x3333 as their
// country instead of 0.
TEST(BuiltinCountries, LoadingThemEmptiesTheGenerals) {
    std::memset(game.bushos, 0x33, sizeof game.bushos);
    load_builtin_countries();
    EXPECT_EQ(std::memcmp(game.countries, builtin_countries, sizeof game.countries), 0);
    for (const Busho& b : game.bushos) EXPECT_EQ(b.country, 0);
}

TEST(ReadScenario, FileSizes) {
    std::string dir = fresh_dir("scenario-sizes");
    make_sound_tables(file_cs, file_bs);
    std::string whole = table_bytes(file_cs, file_bs);
    // The cases below cut at fixed offsets, which hold only for this size.
    ASSERT_EQ(whole.size(), 9918u);
    // A short file is told by its record and the first field it lacks.
    struct Case {
        const char* name;
        // The cuts fall inside a field. 9917 bytes lack the last byte of general 200's unit_type,
        // the final field of the file. 76 + 23 = 99 bytes hold country 1 whole and country 2 up to
        // the middle of its rice. Bytes after the 9918th are ignored, so the longer file is read.
        std::string bytes;
        int result;
        // Countries are numbered from 1 in the message and generals from 0, so an empty file lacks
        // the name of 国 1 and one with countries only that of 武将 0.
        const char* error;
    } cases[] = {
        {"exact", whole, 1, ""},
        {"longer", whole + std::string(50, '\x7f'), 1, ""},
        {"one short", whole.substr(0, 9917), 0, "初期値ファイルが短すぎます (9917 バイト): 武将 200 の unit_type が欠けています"},
        {"countries only", whole.substr(0, 2280), 0, "初期値ファイルが短すぎます (2280 バイト): 武将 0 の name が欠けています"},
        {"ending in a country's rice", whole.substr(0, 76 + 23), 0,
         "初期値ファイルが短すぎます (99 バイト): 国 2 の rice が欠けています"},
        {"empty", "", 0, "初期値ファイルが短すぎます (0 バイト): 国 1 の name が欠けています"},
    };
    for (const Case& c : cases) {
        std::string path = dir + "/REDIZ.INI";
        write_file(path, c.bytes);
        // Filled again for each case, since a read that succeeds replaces the filling.
        fill_live_tables();
        std::string before = memory_tables();
        EXPECT_EQ(read_scenario(path.c_str()), c.result) << c.name;
        if (c.result) {
            EXPECT_EQ(std::memcmp(game.countries[3].name, file_cs[3].name, 20), 0) << c.name;
        } else {
            // Compares every byte of both tables, so a read that copied the countries before it
            // missed the generals would fail.
            EXPECT_EQ(memory_tables(), before) << c.name << ": a short file changed the tables";
            EXPECT_STREQ(scenario_error(), c.error) << c.name;
        }
    }
    fill_live_tables();
    EXPECT_EQ(read_scenario((dir + "/missing.ini").c_str()), 0);
    // The filling of fill_live_tables seen as a 16-bit number: a missing file has changed nothing.
    EXPECT_EQ(game.bushos[0].politics, 0x2222);
}

TEST(ReadScenario, Corrections) {
    std::string dir = fresh_dir("scenario-corrections");
    make_sound_tables(file_cs, file_bs);
    // A second daimyo in country 1 at a higher slot takes it over.
    file_bs[100] = file_bs[0];
    // Differs from slot 0, of which this one is a copy, so the two daimyos can be told apart.
    file_bs[100].politics = 77;
    // Country 11 is held by a castle lord: no daimyo, so the file's ruler stays.
    file_bs[10].rank = RANK_LORD;
    file_cs[10].ruler = 12;
    // Rulers in the file that a daimyo replaces.
    file_cs[0].ruler = 150;
    file_cs[4].ruler = 4;  // country 5 has its own daimyo (slot 4) and is still tied to 9
    // Slots 0 to 199 get actions from 500 down to 301. Reading has to replace each by the
    // general's politics: slot 100 goes from 400 to 77.
    for (int i = 0; i < BUSHO_SLOTS; ++i)
        if (i < 200) file_bs[i].action = static_cast<int16_t>(500 - i);
    std::string path = dir + "/REDIZ.INI";
    write_file(path, table_bytes(file_cs, file_bs));
    ASSERT_EQ(read_scenario(path.c_str()), 1) << scenario_error();

    // Neither the file's 150 nor the first daimyo's slot 0: the daimyo at the highest slot is the
    // ruler.
    EXPECT_EQ(game.countries[0].ruler, 100);
    EXPECT_EQ(game.countries[10].ruler, 12);
    EXPECT_EQ(game.countries[2].ruler, 2);
    // The six ties, shown numbers: 5 := 9, 4 := 2, 7 := 8, 27 := 20, 26 := 24, 30 := 24.
    const int ties[6][2] = {{5, 9}, {4, 2}, {7, 8}, {27, 20}, {26, 24}, {30, 24}};
    // The pairs hold shown numbers, so {5, 9} checks that countries[4].ruler is 8. That also
    // replaces the 4 which the file and the daimyo in slot 4 both gave.
    for (const auto& t : ties) EXPECT_EQ(game.countries[t[0] - 1].ruler, t[1] - 1) << t[0];
    for (int i = 0; i < BUSHO_MAX; ++i) ASSERT_EQ(game.bushos[i].action, game.bushos[i].politics) << i;
    // Slot 200 lies outside the corrections and must come through byte for byte, its action
    // included.
    EXPECT_EQ(std::memcmp(&game.bushos[200], &file_bs[200], sizeof(Busho)), 0);
    // Nothing else of the file is changed.
    EXPECT_EQ(std::memcmp(game.countries[4].neighbors, file_cs[4].neighbors, 30), 0);
    EXPECT_EQ(game.countries[7].control, file_cs[7].control);
}

// One value each that would send the program outside its tables or divide by zero.
TEST(CheckTables, RefusesValuesThatBreakTheProgram) {
    struct Case {
        const char* name;
        // Gets sound tables made anew for each case, so the change it makes is the only thing
        // wrong with them and does not carry over to the next case.
        void (*spoil)(Country* cs, Busho* bs);
        // The text numbers countries from 1 but generals by slot, so cs[6] is 国 7 while bs[12] is
        // 武将 12. Some odd values are accepted: a daimyo with country 50 and no charisma, a wrong
        // rank or unit in a free slot, whatever slot 200 holds, and a country that lists itself.
        const char* message;  // nullptr: the tables are accepted
    } cases[] = {
        {"sound tables", [](Country*, Busho*) {}, nullptr},
        {"rank 7", [](Country*, Busho* bs) { bs[12].rank = 7; }, "武将 12 の身分が範囲外です (rank=7)"},
        {"rank -1", [](Country*, Busho* bs) { bs[3].rank = -1; }, "武将 3 の身分が範囲外です (rank=-1)"},
        {"unit 3", [](Country*, Busho* bs) { bs[5].unit_type = 3; },
         "武将 5 の編成が範囲外です (unit_type=3)"},
        {"unit -1", [](Country*, Busho* bs) { bs[5].unit_type = -1; },
         "武将 5 の編成が範囲外です (unit_type=-1)"},
        {"country 30", [](Country*, Busho* bs) { bs[40] = bs[1]; bs[40].rank = 2; bs[40].country = 30; },
         "武将 40 の国が範囲外です (country=30)"},
        {"country -2", [](Country*, Busho* bs) { bs[40] = bs[1]; bs[40].rank = 2; bs[40].country = -2; },
         "武将 40 の国が範囲外です (country=-2)"},
        {"exiled daimyo", [](Country*, Busho* bs) { bs[40] = bs[1]; bs[40].country = 50; bs[40].charisma = 0; },
         nullptr},
        {"free slot", [](Country*, Busho* bs) { bs[60].rank = 9; bs[60].unit_type = 9; bs[60].charisma = 0; },
         nullptr},
        {"slot 200", [](Country*, Busho* bs) { bs[200].country = 99; bs[200].rank = 9; }, nullptr},
        {"ruler 200", [](Country* cs, Busho*) { cs[6].ruler = 200; }, "国 7 の大名が範囲外です (ruler=200)"},
        {"ruler -1", [](Country* cs, Busho*) { cs[6].ruler = -1; }, "国 7 の大名が範囲外です (ruler=-1)"},
        {"ruler without charisma", [](Country* cs, Busho*) { cs[6].ruler = 70; },
         "国 7 の大名 (武将 70) の魅力が 1 未満です (charisma=0)"},
        {"daimyo without charisma", [](Country*, Busho* bs) { bs[8].charisma = 0; },
         "武将 8 (大名) の魅力が 1 未満です (charisma=0)"},
        {"neighbour 31", [](Country* cs, Busho*) { std::strcpy(cs[0].neighbors, "020331"); },
         "国 1 の隣国 3 番目が 01-30 ではありません (neighbors)"},
        {"neighbour 00", [](Country* cs, Busho*) { std::strcpy(cs[0].neighbors, "00"); },
         "国 1 の隣国 1 番目が 01-30 ではありません (neighbors)"},
        {"neighbour letter", [](Country* cs, Busho*) { std::strcpy(cs[0].neighbors, "0A"); },
         "国 1 の隣国 1 番目が 01-30 ではありません (neighbors)"},
        {"lists itself", [](Country* cs, Busho*) { std::strcpy(cs[0].neighbors, "01"); }, nullptr},
        {"too few entry letters", [](Country* cs, Busho*) { std::strcpy(cs[0].entry_sides, "WN"); },
         "国 1 の進入方向が隣国より少ないです (entry_sides=2, neighbors=3)"},
        {"unknown entry letter", [](Country* cs, Busho*) { std::strcpy(cs[0].entry_sides, "WNX"); }, nullptr},
        {"first year 1582", [](Country* cs, Busho*) { cs[0].reserved[0] = 1582; }, nullptr},
        {"first year 1499", [](Country* cs, Busho*) { cs[0].reserved[0] = 1499; },
         "開始年が範囲外です (国 1 の reserved[0]=1499、0 か 1500-1700)"},
        {"first year 1701", [](Country* cs, Busho*) { cs[0].reserved[0] = 1701; },
         "開始年が範囲外です (国 1 の reserved[0]=1701、0 か 1500-1700)"},
        {"first year -1", [](Country* cs, Busho*) { cs[0].reserved[0] = -1; },
         "開始年が範囲外です (国 1 の reserved[0]=-1、0 か 1500-1700)"},
        {"other reserved words", [](Country* cs, Busho*) { cs[0].reserved[1] = -7; cs[4].reserved[0] = 9999; }, nullptr},
        {"ten neighbours, no NULs", [](Country* cs, Busho*) {
             // Ten pairs fill the 20 bytes of neighbors and ten letters the 10 of entry_sides,
             // with no room for a NUL. memcpy is needed because strcpy would add one beyond the
             // field. The check has to stop at the field's size here.
             std::memcpy(cs[0].neighbors, "02030405060708091011", 20);
             std::memcpy(cs[0].entry_sides, "WNESWNESWN", 10);
         }, nullptr},
    };
    static Country cs[COUNTRY_COUNT];
    static Busho bs[BUSHO_SLOTS];
    for (const Case& c : cases) {
        make_sound_tables(cs, bs);
        c.spoil(cs, bs);
        // A refusal that wrote no message would leave this word and fail the comparison below.
        char msg[160] = "untouched";
        int16_t ok = check_tables(cs, bs, msg, sizeof msg);
        if (c.message) {
            EXPECT_EQ(ok, 0) << c.name;
            EXPECT_STREQ(msg, c.message) << c.name;
        } else {
            // The message is printed only to explain a wrong refusal; its content is not checked
            // when the tables are accepted.
            EXPECT_EQ(ok, 1) << c.name << ": " << msg;
        }
    }
}

// The first year stands in a word every older file holds as 0, which keeps meaning 1560.
TEST(ScenarioStartYear, ZeroMeans1560) {
    static Country cs[COUNTRY_COUNT];
    static Busho bs[BUSHO_SLOTS];
    make_sound_tables(cs, bs);
    EXPECT_EQ(scenario_start_year(cs), 1560);
    cs[0].reserved[0] = 1582;
    // A year other than 0 is returned as it stands.
    EXPECT_EQ(scenario_start_year(cs), 1582);
    cs[1].reserved[0] = 1600;  // only the first country's word counts
    EXPECT_EQ(scenario_start_year(cs), 1582);
}

// The file has the full size and one bad rank, so it passes the size rule and is refused by the
// check of its values. The live tables must still be untouched then, which means that the check
// comes before the copying.
TEST(ReadScenario, RefusedFileLeavesTheTablesAndSaysWhy) {
    std::string dir = fresh_dir("scenario-refused");
    make_sound_tables(file_cs, file_bs);
    file_bs[12].rank = 7;
    std::string path = dir + "/REDIZ.INI";
    write_file(path, table_bytes(file_cs, file_bs));
    fill_live_tables();
    std::string before = memory_tables();
    EXPECT_EQ(read_scenario(path.c_str()), 0);
    EXPECT_STREQ(scenario_error(), "武将 12 の身分が範囲外です (rank=7)");
    EXPECT_EQ(memory_tables(), before);
}

// A scenario's country figures are what the editor can write, 0 aside; the message names the
// country and the field in either language.
TEST(ReadScenario, CountryFiguresPastWhatTheEditorWritesAreRefused) {
    struct Case {
        const char* lang;
        // An index from 0, while the message shows the number from 1: 2 appears as 国 3.
        int country;
        // A pointer to member, so that one loop can spoil whichever 16-bit field the case names.
        int16_t Country::*field;
        // Both ends of 0-999 are read, and the values just outside, -1 and 1000, are refused.
        // 32767 is the largest the field can hold.
        int16_t value;
        const char* error;  // "" when the file is read
    } cases[] = {
        {"ja", 2, &Country::gold, 1000, "国 3 の gold=1000 が範囲外です (0-999)"},
        {"ja", 29, &Country::rice, -1, "国 30 の rice=-1 が範囲外です (0-999)"},
        {"ja", 0, &Country::town, 999, ""},
        {"ja", 0, &Country::kokudaka, 0, ""},
        {"en", 4, &Country::loyalty, 1000, "Country 5: loyalty=1000 out of range (0-999)"},
        {"en", 4, &Country::kokudaka, 32767, "Country 5: kokudaka=32767 out of range (0-999)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        make_sound_tables(file_cs, file_bs);
        file_cs[c.country].*c.field = c.value;
        std::string bytes = table_bytes(file_cs, file_bs);
        ASSERT_TRUE(set_text_language(c.lang));
        // Reads from memory, so these cases need no folder or file.
        int16_t read = scenario_from_bytes(bytes.data(), bytes.size());
        // Copied while the case's language is still set, because the comparison comes after the
        // switch back.
        std::string error = scenario_error();
        // Back to Japanese before anything is compared: the other tests in this program expect
        // Japanese messages.
        set_text_language("ja");
        // An empty error text stands for a file that is read, so 1 is expected for it and 0 for
        // the others.
        EXPECT_EQ(read, *c.error ? 0 : 1);
        // Runs for the accepted cases too: after a successful read the error has to be empty.
        EXPECT_EQ(error, c.error);
        if (!*c.error) {
            EXPECT_EQ(game.countries[c.country].*c.field, c.value);
        }
    }
}

// Stands in for the real write and reports half of the bytes as written, without touching the
// file, as a short write on a full disk would.
size_t failing_write(const void*, size_t size, FILE*) { return size / 2; }

// Three steps build on one another: a good write gives the reference bytes, reading them back must
// give equal tables, and a failed write over the same path must leave those bytes in place.
TEST(WriteTables, WritesTheTablesByteForByteAndNeverLosesTheOldFile) {
    std::string dir = fresh_dir("scenario-write");
    std::string path = dir + "/MY.INI";
    make_sound_tables(file_cs, file_bs);
    ASSERT_EQ(write_tables(path.c_str(), file_cs, file_bs), 1);
    std::string first = read_file(path);
    EXPECT_EQ(first, table_bytes(file_cs, file_bs));

    Country cs[COUNTRY_COUNT];
    Busho bs[BUSHO_SLOTS];
    ASSERT_EQ(read_tables(path.c_str(), cs, bs), 1);
    EXPECT_EQ(table_bytes(cs, bs), first);

    // Makes the tables differ from the file, so that a replaced file could not pass for the old
    // one.
    file_bs[3].politics = 99;
    FileWriteFn real_write = file_write;
    // file_write is a global hook. It is put back right after the one call, with no ASSERT in
    // between that could leave the test while writes still fail.
    file_write = failing_write;
    EXPECT_EQ(write_tables(path.c_str(), file_cs, file_bs), 0);
    file_write = real_write;
    EXPECT_EQ(read_file(path), first);
    // The folder may hold nothing but the target, so the failed write has to clean up after
    // itself.
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"MY.INI"}) << "the temporary file was left behind";

    // With no folder to write into, the call reports 0 like any other failure.
    EXPECT_EQ(write_tables((dir + "/no/such/folder.ini").c_str(), file_cs, file_bs), 0);
}

}  // namespace
