// The list window's scrolls (columns 0-55 of rows 3 to the last row) with text that crosses
// the window's right edge: a double-byte character cut by the edge must not pair its moved
// half with a half of another character.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "ui/console.h"
#include "frame/screen.h"

namespace {

std::string row_text(int row) {
    char buf[400];
    screen_row_utf8(row, buf, sizeof buf);
    return buf;
}

// Row r: its name, padded to column 55, then a kanji of its own at columns 55-56 and "将".
const char* const kanji[] = {"三", "四", "五", "六"};

void fill_rows() {
    for (int row = 3; row <= 6; ++row) {
        std::string line = "row" + std::to_string(row);
        line.resize(55, ' ');
        write_at(0, row, (line + kanji[row - 3] + "将").c_str());
    }
}

TEST(EditorListWindow, ScrollsCutADoubleByteCharacterAtTheEdgeCleanly) {
    struct Case {
        const char* name;
        void (*scroll)(int);
        int row;           // a row that took another row's columns 0-55
        const char* from;  // the name on the row it took them from
    } cases[] = {
        {"up", scroll_rows_up, 3, "row4"},
        {"down", scroll_rows_down, 6, "row5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(headless_host_open_script(""));
        fill_rows();
        c.scroll(6);
        std::string expected = c.from;
        expected.resize(55, ' ');
        // Both halves left at the edge show blank; what lies past the window stays.
        EXPECT_EQ(row_text(c.row), expected + u8"  将");
    }
}

}  // namespace
