// Opening a file: the first screen, the files that load and those that do not.
#include <string>

#include "tests/editor/editor_fixture.h"

namespace {

// Row 0 is 72 blanks, then the index of the window's first entry, a slash and the index of the
// last entry, both three wide. n must not be negative: the cast would make it a huge length.
std::string spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

TEST(EditorStartup, ShowsTheBushoListWithHeadingsCounterAndMenu) {
    std::string dir = fresh_dir("edit-start");
    write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
    RunResult r = run_editor(dir, "<esc>");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected =
        spaces(72) + "  0/ 39\n" +
        u8"No. 　名　前　　　　 政治戦闘魅力兵力訓練 国 編成 身分\n" +
        std::string(54, '-') + "    [E] Edit data\n" +
        u8"  0            Lord1  10  11  12  13  14   1 騎馬 大名    [C] Search by country\n" +
        u8"  1             Gen1  11  12  13  14  15   1 足軽 武将    [S] Save file\n" +
        u8"  2            Lord2  12  13  14  15  16   2 鉄砲 大名    [D] Delete BUSHO\n" +
        u8"  3            Lord3  13  14  15  16  17   3 騎馬 大名    [N] Add BUSHO\n" +
        u8"  4            Lord4  14  15  16  17  18   4 足軽 大名    [M] Change Mode\n";
    EXPECT_TRUE(screens_match(rows_of(r.screen, 0, 7), expected));
    // The last row, 24, holds entry 24 - 3 = 21. The five figures of a sample BUSHO start at his
    // index + 10, here 31 to 35, so a row drawn from the wrong slot shows.
    EXPECT_EQ(row_of(r.screen, 24), u8" 21            Gen16  31  32  33  34  35  16 騎馬 武将");
}

TEST(EditorStartup, CountryListShowsNumbersFromZeroAndOneAndClearsTheScreen) {
    std::string dir = fresh_dir("edit-countries");
    write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
    // <end> leaves the BUSHO list at 18 before the switch; the 0 in the counter shows that the
    // country list does not take over that place.
    RunResult r = run_editor(dir, "<end>m<esc>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(row_of(r.screen, 0), spaces(72) + "  0/ 29");
    EXPECT_EQ(row_of(r.screen, 1), u8"No.  国   　国　名　　 金   米　 町   石高 忠誠度");
    EXPECT_EQ(row_of(r.screen, 3), u8"  0    1          陸前 102  202   96  109   48            [C] Search by country");
    // A country's line is shorter than a BUSHO's, so comparing the whole row also catches the end
    // of an old line left at its right.
    EXPECT_EQ(row_of(r.screen, 12), u8"  9   10      遠江駿河 164  198  170   82   82");
    EXPECT_EQ(index_on_row(r.screen, 24), 21);
}

TEST(EditorStartup, LoadsByteSizesOfAtLeastOneFileAndRefusesShorterOnes) {
    struct Case {
        const char* name;
        int extra;   // bytes beyond a whole file (negative: short), or missing
        bool missing;
        bool loads;
    } cases[] = {
        {"exact", 0, false, true},
        {"longer", 12, false, true},
        {"short", -1, false, false},
        {"empty", -SCENARIO_FILE_SIZE, false, false},
        {"missing", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir(std::string("edit-load-") + c.name);
        std::string bytes = scenario_bytes(sample_scenario());
        // A negative extra turns into a huge size_t and the sum wraps round to the length wanted:
        // one byte less for "short", 0 for "empty". An extra of 0 also goes through resize and
        // changes nothing.
        if (c.extra > 0) bytes += std::string(static_cast<size_t>(c.extra), '\x7f');
        else bytes.resize(bytes.size() + static_cast<size_t>(c.extra));
        if (!c.missing) write_file(dir + "/REDIZ.INI", bytes);
        RunResult r = run_editor(dir, "<esc>");
        if (c.loads) {
            EXPECT_EQ(r.status, 0) << r.err;
            // The 12 bytes after the tables in "longer" must add no entries: the last index stays
            // 39.
            EXPECT_EQ(row_of(r.screen, 0), spaces(72) + "  0/ 39");
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.screen.find(u8"ファイルを読めません"), std::string::npos) << r.screen;
            EXPECT_NE(r.err.find("REDIZ.INI"), std::string::npos) << r.err;
        }
    }
}

TEST(EditorStartup, PathThatCannotBeLoadedIsShownInTheSystemsEncoding) {
    struct Case {
        std::string path;   // as given on the command line (UTF-8)
        std::string shown;  // row 1 of the screen, as the dump gives it (UTF-8)
    } cases[] = {
        {u8"日本語/無い.INI", u8"日本語/無い.INI"},
        {u8"ｶﾅ.ini", u8"ｶﾅ.ini"},
        {u8"〜.ini", u8"～.ini"},  // the wave dash shows as the one Shift-JIS has
        {"bad\xff\xfe.ini", "bad??.ini"},      // not UTF-8: a mark for each byte
        {u8"\U0001F600é.ini", "??.ini"},         // no Shift-JIS form: one for each character
        {"new\nline\x1b.ini", "new?line?.ini"},  // nothing that moves the cursor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Nothing is written to the folder, so every path fails to load and only the way it is
        // shown differs.
        std::string dir = fresh_dir("edit-path-shown");
        RunResult r = run_editor(dir, "<esc>", {c.path});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(row_of(r.screen, 0), u8"ファイルを読めません");
        EXPECT_EQ(row_of(r.screen, 1), c.shown) << r.screen;
        // The error output carries the path byte for byte as it was given, even where the screen
        // puts question marks.
        EXPECT_NE(r.err.find(u8"ファイルを読めません: " + c.path), std::string::npos) << r.err;
    }
}

TEST(EditorStartup, OpensTheFileGivenOnTheCommandLine) {
    std::string dir = fresh_dir("edit-path");
    write_file(dir + "/other.ini", scenario_bytes(short_scenario(7)));
    // The folder holds no REDIZ.INI, so the 7 entries (last index 6) can only come from the file
    // named here.
    RunResult r = run_editor(dir, "<esc>", {"other.ini"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(row_of(r.screen, 0), spaces(72) + "  0/  6");
}

TEST(EditorStartup, FileWithoutAFreeSlotIsAListOfEverySlot) {
    Scenario s = short_scenario(BUSHO_SLOTS);
    // Slot 200 is the last one, so <end> brings these odd codes to the bottom row: 201 entries
    // less the 22 shown put 179 on top.
    s.bs[200].rank = 5;
    s.bs[200].unit_type = -1;
    std::string dir = fresh_dir("edit-full");
    write_file(dir + "/REDIZ.INI", scenario_bytes(s));
    // If n had added an entry, the counter would change and <esc> would ask about unsaved changes
    // instead of ending with 0.
    RunResult r = run_editor(dir, "<end>n<esc>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(row_of(r.screen, 0), spaces(72) + "179/200");
    // Codes no table names show as "??"; adding is refused with the list full.
    EXPECT_EQ(row_of(r.screen, 24), "200          Lord201 210 211 212 213 214  21   ??   ??");
}

TEST(EditorStartup, ShortListStaysAtItsFirstEntryWithBlankRowsBelow) {
    std::string dir = fresh_dir("edit-shortlist");
    write_file(dir + "/REDIZ.INI", scenario_bytes(short_scenario(5)));
    // Five entries fit in the 22 rows, so none of these keys may move the window from 0.
    RunResult r = run_editor(dir, "<end><down><pgdn><esc>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(row_of(r.screen, 0), spaces(72) + "  0/  4");
    EXPECT_EQ(index_on_row(r.screen, 3), 0);
    EXPECT_EQ(index_on_row(r.screen, 7), 4);
    // Entries 0 to 4 fill rows 3 to 7, and the menu beside them also ends on row 7, so from row 8
    // on nothing may be drawn.
    for (int row = 8; row <= 24; ++row) EXPECT_EQ(row_of(r.screen, row), "") << row;
}

TEST(EditorStartup, EmptyListShowsNoEntries) {
    std::string dir = fresh_dir("edit-empty");
    write_file(dir + "/REDIZ.INI", scenario_bytes(short_scenario(0)));
    // Scrolling, a search and a delete with no entry to work on must all lead back to where <esc>
    // ends the editor with 0. The space closes the search's message.
    RunResult r = run_editor(dir, "<end><down>c1<enter> d<esc><esc>");
    ASSERT_EQ(r.status, 0) << r.err;
    // The second number is the count less one, hence -1 for no entries, while the first stays at
    // 0.
    EXPECT_EQ(row_of(r.screen, 0), spaces(72) + "  0/ -1");
    for (int row = 8; row <= 24; ++row) EXPECT_EQ(row_of(r.screen, row), "") << row;
}

TEST(EditorStartup, CountryListOnATallScreenLeavesRowsPastTheLastCountryBlank) {
    std::string dir = fresh_dir("edit-tall");
    write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
    // With 40 rows the window has 37 (3 to 39) for 30 countries, so the scrolling keys have
    // nowhere to go and country entry 29 lands on row 3 + 29 = 32.
    RunResult r = run_editor(dir, "m<end><pgdn><down><esc>", {}, {"--rows=40"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(row_of(r.screen, 0), spaces(72) + "  0/ 29");
    EXPECT_EQ(index_on_row(r.screen, 32), 29);
    for (int row = 33; row <= 39; ++row) EXPECT_EQ(row_of(r.screen, row), "") << row;
}

}  // namespace
