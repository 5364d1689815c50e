// The edit command: every field of both lists, the prompts' rules, and the sort afterwards.
#include <cstring>
#include <functional>
#include <string>

#include "tests/editor/editor_fixture.h"

namespace {

int slot_named(const Scenario& s, const char* name) {
    for (int i = 0; i < BUSHO_SLOTS; ++i)
        if (std::strcmp(s.bs[i].name, name) == 0) return i;
    return -1;
}

void set_name(char (&field)[20], const char* text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text, std::strlen(text));
}

// Runs the edits, saves as "out.ini" and returns what was written.
std::string edit_and_save(const std::string& dir, const Scenario& s, const std::string& keys,
                          RunResult* result = nullptr) {
    write_file(dir + "/REDIZ.INI", scenario_bytes(s));
    RunResult r = run_editor(dir, keys + "sout.ini<enter> <esc>");
    EXPECT_EQ(r.status, 0) << r.screen;
    if (result) *result = r;
    return read_file(dir + "/out.ini");
}

TEST(EditorEdit, EachFieldIsStoredAsTypedAndTheListSortedByCountry) {
    const Scenario base = sample_scenario();
    const int lord25 = slot_named(base, "Lord25"), gen25 = slot_named(base, "Gen25");
    struct Case {
        const char* name;
        std::string keys;
        std::function<void(Scenario&)> apply;
    } cases[] = {
        {"politics", "e3<enter>277<enter> ", [](Scenario& s) { s.bs[3].politics = 77; }},
        {"combat", "e3<enter>3100<enter> ", [](Scenario& s) { s.bs[3].combat = 100; }},
        {"charisma", "e3<enter>41<enter> ", [](Scenario& s) { s.bs[3].charisma = 1; }},
        {"soldiers", "e3<enter>5 9<space> ", [](Scenario& s) { s.bs[3].soldiers = 9; }},
        {"training", "E39<enter>642<enter> ", [](Scenario& s) { s.bs[39].training = 42; }},
        {"unit", "e3<enter>83<enter> ", [](Scenario& s) { s.bs[3].unit_type = UNIT_GUN; }},
        {"ranks swapped", "e" + std::to_string(lord25) + "<enter>92<enter> e" + std::to_string(gen25) +
                              "<enter>91<enter> ",
         [=](Scenario& s) {
             s.bs[lord25].rank = RANK_GENERAL;
             s.bs[gen25].rank = RANK_LORD;
         }},
        {"country name", "me2<enter>1" + std::string(u8"陸奥国") + "<enter> ",
         [](Scenario& s) { set_name(s.cs[2].name, "陸奥国"); }},
        {"gold", "mE29<enter>2999<enter> ", [](Scenario& s) { s.cs[29].gold = 999; }},
        {"rice", "me0<enter>31<enter> ", [](Scenario& s) { s.cs[0].rice = 1; }},
        {"town", "me0<enter>4500<enter> ", [](Scenario& s) { s.cs[0].town = 500; }},
        {"kokudaka", "me0<enter>5123<enter> ", [](Scenario& s) { s.cs[0].kokudaka = 123; }},
        {"loyalty", "me0<enter>6321<enter> ", [](Scenario& s) { s.cs[0].loyalty = 321; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario expected = base;
        c.apply(expected);
        std::string dir = fresh_dir("edit-field");
        RunResult r;
        std::string written = edit_and_save(dir, base, c.keys, &r);
        EXPECT_EQ(written.size(), static_cast<size_t>(SCENARIO_FILE_SIZE)) << r.screen;
        EXPECT_TRUE(written == scenario_bytes(expected)) << r.screen;
    }
}

TEST(EditorEdit, EveryNumberFieldTakesItsBoundsAndRefusesOnePastEither) {
    const Scenario base = sample_scenario();
    const int gen4 = slot_named(base, "Gen4");
    struct Field {
        const char* name;
        std::string choose;  // the keys up to the value
        int low, high;
        std::function<void(Scenario&, int)> store;  // what typing v stores
    } fields[] = {
        {"politics", "e3<enter>2", 1, 100, [](Scenario& s, int v) { s.bs[3].politics = static_cast<int16_t>(v); }},
        {"combat", "e3<enter>3", 1, 100, [](Scenario& s, int v) { s.bs[3].combat = static_cast<int16_t>(v); }},
        {"charisma", "e3<enter>4", 1, 100, [](Scenario& s, int v) { s.bs[3].charisma = static_cast<int16_t>(v); }},
        {"soldiers", "e3<enter>5", 1, 100, [](Scenario& s, int v) { s.bs[3].soldiers = static_cast<int16_t>(v); }},
        {"training", "e3<enter>6", 1, 100, [](Scenario& s, int v) { s.bs[3].training = static_cast<int16_t>(v); }},
        {"country", "e" + std::to_string(gen4) + "<enter>7", 1, COUNTRY_COUNT,
         [=](Scenario& s, int v) {
             s.bs[gen4].country = static_cast<int16_t>(v - 1);
             sort_by_country(s);
         }},
        {"unit", "e3<enter>8", 1, 3, [](Scenario& s, int v) { s.bs[3].unit_type = static_cast<int16_t>(v - 1); }},
        {"gold", "me0<enter>2", 1, 999, [](Scenario& s, int v) { s.cs[0].gold = static_cast<int16_t>(v); }},
        {"rice", "me0<enter>3", 1, 999, [](Scenario& s, int v) { s.cs[0].rice = static_cast<int16_t>(v); }},
        {"town", "me0<enter>4", 1, 999, [](Scenario& s, int v) { s.cs[0].town = static_cast<int16_t>(v); }},
        {"kokudaka", "me0<enter>5", 1, 999, [](Scenario& s, int v) { s.cs[0].kokudaka = static_cast<int16_t>(v); }},
        {"loyalty", "me29<enter>6", 1, 999, [](Scenario& s, int v) { s.cs[29].loyalty = static_cast<int16_t>(v); }},
    };
    for (const Field& f : fields)
        for (int v : {f.low - 1, f.low, f.high, f.high + 1}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(v));
            bool fits = v >= f.low && v <= f.high;
            Scenario expected = base;
            if (fits) f.store(expected, v);
            else sort_by_country(expected);  // a cancelled edit sorts too; the sample already is
            // A refused value starts the prompt over, and ESC there leaves the field as it was.
            std::string keys = f.choose + std::to_string(v) + (fits ? "<enter> " : "<enter><esc> ");
            std::string dir = fresh_dir("edit-bounds");
            RunResult r;
            std::string written = edit_and_save(dir, base, keys, &r);
            EXPECT_TRUE(written == scenario_bytes(expected)) << r.screen;
        }
}

TEST(EditorEdit, RankTakesCastleLordAndGeneralOnly) {
    const Scenario base = sample_scenario();
    const int gen25 = slot_named(base, "Gen25");
    // 1 and 2 are stored by the rank swap of EachFieldIsStoredAsTypedAndTheListSortedByCountry.
    for (int v : {0, 3}) {
        SCOPED_TRACE(v);
        std::string dir = fresh_dir("edit-rank");
        RunResult r;
        std::string written = edit_and_save(dir, base, "e" + std::to_string(gen25) + "<enter>9" + std::to_string(v) + "<enter><esc> ", &r);
        EXPECT_TRUE(written == scenario_bytes(base)) << r.screen;
    }
}

TEST(EditorEdit, SortAfterAnEditIsStableAndLeavesActionWithItsSlot) {
    // Lord1 moves to country 3, then Gen4 to country 1; Gen1 is country 1's lord in the file,
    // so every country still has one lord and the result can be saved.
    Scenario base = sample_scenario();
    const int lord1 = slot_named(base, "Lord1"), gen1 = slot_named(base, "Gen1");
    const int gen4 = slot_named(base, "Gen4");
    base.bs[lord1].rank = RANK_GENERAL;  // so that moving him takes no lord away
    base.bs[gen1].rank = RANK_LORD;
    std::string keys = "e" + std::to_string(lord1) + "<enter>73<enter> ";
    Scenario expected = base;
    expected.bs[lord1].country = 2;
    sort_by_country(expected);
    int gen4_after = slot_named(expected, "Gen4");
    keys += "e" + std::to_string(gen4_after) + "<enter>71<enter> ";
    expected.bs[gen4_after].country = 0;
    sort_by_country(expected);
    ASSERT_EQ(gen4, 5);
    // Gen4 lands after Gen1 (both now of country 1), Lord1 after Lord2 and before Lord3.
    EXPECT_STREQ(expected.bs[0].name, "Gen1");
    EXPECT_STREQ(expected.bs[1].name, "Gen4");
    EXPECT_STREQ(expected.bs[2].name, "Lord2");
    EXPECT_STREQ(expected.bs[3].name, "Lord1");
    EXPECT_STREQ(expected.bs[4].name, "Lord3");
    std::string dir = fresh_dir("edit-stable");
    RunResult r;
    std::string written = edit_and_save(dir, base, keys, &r);
    EXPECT_TRUE(written == scenario_bytes(expected)) << r.screen;
    Scenario got = scenario_from_bytes(written);
    for (int i = 0; i < BUSHO_SLOTS; ++i) EXPECT_EQ(got.bs[i].action, base.bs[i].action) << i;
}

TEST(EditorEdit, FirstRowShowsTheEditedSlotAfterSortingAndTheMessage) {
    // An unsorted file: slots 2 and 3 out of order. Even a cancelled edit sorts it.
    Scenario s = sample_scenario();
    std::swap(s.bs[2], s.bs[3]);
    std::string dir = fresh_dir("edit-cancel");
    write_file(dir + "/REDIZ.INI", scenario_bytes(s));
    // Other keys at the field choice are ignored; ESC at the number keeps the field.
    RunResult r = run_editor(dir, "e2<enter>x02<esc>");
    ASSERT_EQ(r.status, 3);  // stopped at the key that acknowledges the message
    EXPECT_TRUE(starts_with(row_of(r.screen, 0), u8"設定しませんでした"));
    EXPECT_NE(row_of(r.screen, 3).find("Lord2"), std::string::npos) << r.screen;
    EXPECT_NE(row_of(r.screen, 4).find("Lord3"), std::string::npos);
    EXPECT_NE(row_of(r.screen, 3).find("  12  13  14"), std::string::npos);  // politics kept
}

TEST(EditorEdit, EscAtTheFieldChoiceReturnsToTheListAndAtTheValueSetsNothing) {
    const std::string blank_row0 = std::string(72, ' ') + "  0/ 39";
    struct Case {
        const char* name;
        std::string keys;
        std::string row0;  // what row 0 starts with afterwards
    } cases[] = {
        // Back in the key loop: the field menu is gone and the next key is a command again.
        {"field choice", "e2<enter><esc>", blank_row0},
        {"field choice, then a command", "e2<enter><esc>e", "No.->"},
        {"field choice of a country", "me2<enter><esc>", std::string(72, ' ') + "  0/ 29"},
        {"number", "e2<enter>3<esc>", u8"設定しませんでした"},
        {"name", u8"e2<enter>1武田<esc>", u8"設定しませんでした"},
        {"country's number", "me2<enter>5<esc>", u8"設定しませんでした"},
        {"number set", "e2<enter>377<enter>", u8"設定しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("edit-esc");
        write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
        RunResult r = run_editor(dir, c.keys);
        EXPECT_EQ(r.status, 3) << r.screen;  // still running: the editor did not end
        EXPECT_TRUE(starts_with(row_of(r.screen, 0), c.row0)) << r.screen;
        // The set value is shown on the list; a cancelled one is not.
        bool set = c.row0 == u8"設定しました";
        EXPECT_EQ(r.screen.find("Lord2  12  77  14") != std::string::npos, set) << r.screen;
    }
}

TEST(EditorEdit, ListStandsAtTheEditedEntryLoweredAtTheEnd) {
    std::string dir = fresh_dir("edit-top");
    write_file(dir + "/REDIZ.INI", scenario_bytes(short_scenario(40)));
    RunResult a = run_editor(dir, "e10<enter>2<esc> ");
    EXPECT_EQ(index_on_row(a.screen, 3), 10);
    RunResult b = run_editor(dir, "e35<enter>2<esc> ");
    EXPECT_EQ(index_on_row(b.screen, 3), 18);
    RunResult c = run_editor(dir, "me25<enter>2<esc> ");
    EXPECT_EQ(index_on_row(c.screen, 3), 8);
}

TEST(EditorEdit, DaimyoKeepsHisRank) {
    Scenario s = sample_scenario();
    std::string dir = fresh_dir("edit-daimyo");
    RunResult r;
    // Key 9 does nothing for a daimyo: the "2" acknowledges the message, Enter is no command.
    std::string written = edit_and_save(dir, s, "e0<enter>92<enter>", &r);
    EXPECT_TRUE(written == scenario_bytes(s)) << r.screen;
}

TEST(EditorEdit, NumberPromptStartsOverOnAValueOutOfRange) {
    Scenario s = sample_scenario();
    struct Case {
        const char* keys;
        int16_t politics;
    } cases[] = {
        {"e3<enter>2101<enter>0<enter>5<bs>6<enter> ", 6},
        {"e3<enter>299999999<enter>100<enter> ", 100},  // digits past the cap are not taken
        {"e3<enter>2<bs>4a5<enter> ", 45},
        {"e3<enter>255<esc> ", 13},
        {"e40<enter>e3<enter>2<enter>99<enter> ", 99},  // No. 40 is past the last entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string dir = fresh_dir("edit-number");
        Scenario expected = s;
        expected.bs[3].politics = c.politics;
        RunResult r;
        std::string written = edit_and_save(dir, s, c.keys, &r);
        EXPECT_TRUE(written == scenario_bytes(expected)) << r.screen;
    }
}

TEST(EditorEdit, NamesAreOneToSixteenShiftJisBytes) {
    Scenario s = sample_scenario();
    struct Case {
        std::string keys;
        const char* name;  // Shift-JIS
    } cases[] = {
        {u8"e0<enter>1織田信長<enter> ", "織田信長"},
        {u8"e0<enter>1織田信長<bs>秀<enter> ", "織田信秀"},
        {u8"e0<enter>1<enter>ABCDEFGHIJKLMNOPQ<enter>ABCDEFGHIJKLMNOP<enter> ", "ABCDEFGHIJKLMNOP"},
        {u8"e0<enter>1上杉 謙信x<bs><left><enter> ", "上杉 謙信"},
        {u8"e0<enter>1武田晴信<esc> ", "Lord1"},
        {"e0<enter>1" + std::string(300, 'W') + "<enter>Oda<enter> ", "Oda"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("edit-name");
        Scenario expected = s;
        set_name(expected.bs[0].name, c.name);
        RunResult r;
        std::string written = edit_and_save(dir, s, c.keys, &r);
        EXPECT_TRUE(written == scenario_bytes(expected)) << r.screen;
    }
}

TEST(EditorEdit, EnglishMessageAfterANameLeavesNothingOfTheTypedLine) {
    // The name's line ("Name:" and up to sixteen bytes) stands on the row the message then
    // takes: the English message clears all of it, where the shorter English word alone would
    // leave the name's end beside it.
    std::string dir = fresh_dir("edit-name-message");
    write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
    struct Case {
        const char* keys;
        const char* message;
    } cases[] = {{"e0<enter>1ABCDEFGHIJKLMNOP<enter>", "Set"}, {"e0<enter>1ABCDEFGHIJKLMNOP<esc>", "Not set"}};
    for (const Case& c : cases) {
        RunResult r = run_editor(dir, c.keys, {}, {"--lang=en"});
        ASSERT_EQ(r.status, 3) << r.screen;
        std::string text = row_of(r.screen, 0).substr(0, 40);  // the list's counter stands right
        EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1), c.message) << c.keys << "\n" << r.screen;
    }
}

TEST(EditorEdit, FieldMenuNamesTheEntry) {
    std::string dir = fresh_dir("edit-menu");
    write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
    RunResult a = run_editor(dir, "e1<enter>");
    EXPECT_TRUE(starts_with(row_of(a.screen, 0), u8"[Gen1]1名前 2政治 3戦闘 4魅力 5兵士 6訓練 7国 8編成 9身分 "));
    RunResult b = run_editor(dir, "me9<enter>");
    EXPECT_TRUE(starts_with(row_of(b.screen, 0), u8"[遠江駿河]1名前 2金 3米 4町 5石高 6忠誠度 "));
}

}  // namespace
