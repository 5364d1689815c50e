// The cursor keys: moving the list window, and its limits at both ends.
#include <string>

#include "tests/editor/editor_fixture.h"

namespace {

TEST(EditorPaging, KeysMoveTheWindowWithinTheList) {
    struct Case {
        int generals;
        const char* keys;
        int top;     // entry on the first list row
        int bottom;  // entry on the last row (the window shows 22)
    } cases[] = {
        {40, "", 0, 21},
        {40, "<down>", 1, 22},
        {40, "<down><down><up>", 1, 22},
        {40, "<up>", 0, 21},
        {40, "<end>", 18, 39},
        {40, "<end><down>", 18, 39},            // the last entry stays on the bottom row
        {40, "<end><up>", 17, 38},
        {40, "<end><home>", 0, 21},
        {40, "<pgdn>", 18, 39},                 // lowered: no empty rows below the last entry
        {40, "<right>", 18, 39},
        {40, "<pgdn><pgdn>", 18, 39},
        {40, "<end><pgup>", 18, 39},            // a page up from 18 would pass the top
        {40, "<end><left>", 18, 39},
        {100, "<pgdn><pgdn>", 42, 63},
        {100, "<pgdn><pgdn><pgup>", 21, 42},
        {100, "<pgdn><pgup>", 21, 42},          // 21 - 21 is not above 0: nothing
        {100, "<pgdn><pgdn><left>", 21, 42},
        {100, "<pgdn><pgdn><pgdn><pgdn><pgdn>", 78, 99},
        {100, "<pgdn><pgdn><pgdn><pgdn><pgdn><pgdn>", 78, 99},
        {100, "<end><up><up><pgdn>", 78, 99},
        {100, "<ins><del><f2>5<pgdn>", 21, 42},  // other keys do nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.generals) + " " + c.keys);
        std::string dir = fresh_dir("edit-paging");
        write_file(dir + "/REDIZ.INI", scenario_bytes(short_scenario(c.generals)));
        RunResult r = run_editor(dir, std::string(c.keys) + "<esc>");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(index_on_row(r.screen, 3), c.top) << r.screen;
        EXPECT_EQ(index_on_row(r.screen, 24), c.bottom) << r.screen;
        for (int row = 4; row <= 24; ++row)
            EXPECT_EQ(index_on_row(r.screen, row), c.top + row - 3) << "row " << row;
    }
}

TEST(EditorPaging, CounterFollowsTheWindow) {
    struct Case {
        const char* keys;
        const char* counter;
    } cases[] = {
        {"<pgdn><pgdn>", " 42/ 99"},
        {"<pgdn><down><down>", " 23/ 99"},  // a scrolled-in row brings the counter along
        {"<pgdn><up>", " 20/ 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string dir = fresh_dir("edit-counter");
        write_file(dir + "/REDIZ.INI", scenario_bytes(short_scenario(100)));
        RunResult r = run_editor(dir, std::string(c.keys) + "<esc>");
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(row_of(r.screen, 0), std::string(72, ' ') + c.counter);
    }
}

TEST(EditorPaging, EachListKeepsItsOwnPlaceButShowsItsFirstEntryWhenSwitchedTo) {
    std::string dir = fresh_dir("edit-mode");
    write_file(dir + "/REDIZ.INI", scenario_bytes(short_scenario(100)));
    RunResult r = run_editor(dir, "<pgdn>m<end>M<esc>");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(row_of(r.screen, 0), std::string(72, ' ') + "  0/ 99");
    EXPECT_EQ(index_on_row(r.screen, 3), 0);
    EXPECT_NE(row_of(r.screen, 3).find("Lord1 "), std::string::npos);
}

}  // namespace
