// Adding and deleting BUSHO.
#include <cstring>
#include <string>

#include "tests/editor/editor_fixture.h"

namespace {

// Row 0 is compared whole: its counter starts at column 72, so a message of six double-byte
// characters (12 columns) leaves 60 blanks.
std::string spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

TEST(EditorAdd, NewBushoIsNamedAfterItsSlotInCountryThirty) {
    Scenario s = sample_scenario();
    std::string dir = fresh_dir("edit-add");
    write_file(dir + "/REDIZ.INI", scenario_bytes(s));
    RunResult shown = run_editor(dir, "n");
    EXPECT_EQ(shown.status, 3);
    EXPECT_EQ(row_of(shown.screen, 0), u8"追加しました" + spaces(60) + "  0/ 40");

    // The spaces acknowledge the messages after adding and after saving; without them the next key
    // would be spent on that.
    RunResult r = run_editor(dir, "N sout.ini<enter> <end><esc>");
    ASSERT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(row_of(r.screen, 24), u8" 40          武将-40  50  50  50  50  50  30 騎馬 武将");
    Scenario expected = s;
    Busho& b = expected.bs[40];
    // The files are compared byte for byte, so the field must be zero past the name as well.
    std::memset(b.name, 0, sizeof b.name);
    std::strcpy(b.name, "武将-40");
    b.politics = b.combat = b.charisma = b.soldiers = b.training = 50;
    b.rank = RANK_GENERAL;
    b.unit_type = UNIT_CAVALRY;
    b.country = 29;  // action keeps what the slot held
    EXPECT_TRUE(read_file(dir + "/out.ini") == scenario_bytes(expected));
}

TEST(EditorAdd, StopsAtTwoHundredBusho) {
    std::string dir = fresh_dir("edit-add-limit");
    write_file(dir + "/REDIZ.INI", scenario_bytes(short_scenario(199)));
    // The first n fills slot 199, the last one; the second must not leave a message waiting, or
    // <end> would be spent on it. With 200 entries and 22 rows, <end> puts entry 178 on top.
    RunResult r = run_editor(dir, "n n<end><esc>1");
    ASSERT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(row_of(r.screen, 0), spaces(72) + "178/199");
    EXPECT_NE(row_of(r.screen, 24).find(u8"武将-199"), std::string::npos) << r.screen;
}

TEST(EditorDelete, DaimyoCannotBeDeletedAndNothingIsSaid) {
    Scenario s = sample_scenario();
    std::string dir = fresh_dir("edit-del-daimyo");
    write_file(dir + "/REDIZ.INI", scenario_bytes(s));
    RunResult r = run_editor(dir, "d0<enter>");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(row_of(r.screen, 0), spaces(72) + "  0/ 39");
    // No key acknowledges anything after d0<enter>: a message there would take the s, and nothing
    // would be saved.
    RunResult saved = run_editor(dir, "d0<enter>sout.ini<enter> <esc>");
    ASSERT_EQ(saved.status, 0);
    EXPECT_TRUE(read_file(dir + "/out.ini") == scenario_bytes(s));
}

TEST(EditorDelete, LaterBushoMoveDownAndTheLastSlotIsFreed) {
    Scenario s = sample_scenario();
    std::string dir = fresh_dir("edit-del");
    write_file(dir + "/REDIZ.INI", scenario_bytes(s));
    // As the first key the prompt stands below the command menu.
    RunResult prompt = run_editor(dir, "d");
    EXPECT_TRUE(starts_with(row_of(prompt.screen, 7), "No.->")) << prompt.screen;

    RunResult r = run_editor(dir, "d1<enter>sout.ini<enter> <esc>");
    ASSERT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(row_of(r.screen, 0), spaces(72) + "  0/ 38");
    EXPECT_NE(row_of(r.screen, 4).find("Lord2"), std::string::npos);
    Scenario expected = s;
    // Each slot keeps its own action: slot 1 receives Lord2 but stays at 301.
    for (int i = 2; i <= 39; ++i) {
        int16_t action = expected.bs[i - 1].action;
        expected.bs[i - 1] = expected.bs[i];
        expected.bs[i - 1].action = action;
    }
    // Only the country changes; slot 39 still holds the name and figures of Lord30.
    expected.bs[39].country = COUNTRY_NONE;
    EXPECT_TRUE(read_file(dir + "/out.ini") == scenario_bytes(expected));
}

TEST(EditorDelete, CastleLordCanBeDeletedAndThenBlocksSaving) {
    Scenario s = sample_scenario();
    int lord26 = -1;
    for (int i = 0; i < 40; ++i)
        if (std::strcmp(s.bs[i].name, "Lord26") == 0) lord26 = i;
    ASSERT_GE(lord26, 0);
    std::string dir = fresh_dir("edit-del-lord");
    write_file(dir + "/REDIZ.INI", scenario_bytes(s));
    // Lord26 stands in slot 34, alone in country 26 because 25 % 3 is not 0, so s stops at the
    // message.
    RunResult r = run_editor(dir, "d" + std::to_string(lord26) + "<enter>s");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(starts_with(row_of(r.screen, 0), u8"26 国に城主がいません")) << r.screen;
}

TEST(EditorListCommands, SearchDeleteAndAddDoNothingInTheCountryList) {
    std::string dir = fresh_dir("edit-country-cmds");
    write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
    // A prompt opened by c or d would take the keys after it, and an entry added by n would make
    // the counter end in 40.
    RunResult r = run_editor(dir, "mcdn<end>m<end><esc>");
    ASSERT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(row_of(r.screen, 0), spaces(72) + " 18/ 39");
}

}  // namespace
