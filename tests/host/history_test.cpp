// The message history: the lines that leave the screen are kept, newest last, and F1 shows
// them on every host without the program seeing the keys or any time passing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/plane.h"
#include "frame/screen.h"
#include "frame/square_marks.h"
#include "frame/text_history.h"
#include "frame/text_pixels.h"
#include "host/history_overlay.h"
#include "host/host.h"
#include "tests/support/run_program.h"
#include "ui/console.h"

namespace {

std::string row_text(int row) {
    char buf[400];
    screen_row_utf8(row, buf, sizeof buf);
    return buf;
}

std::string history_text(int i) {
    const TextCell* line = history_line(i);
    if (!line) return "<none>";
    std::string s;
    for (int c = 0; c < SCREEN_COLS; ++c)
        if (line[c].kind == CELL_SINGLE) s += static_cast<char>(line[c].byte);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void open_console() {
    ASSERT_EQ(headless_host_open_script(""), 1);
    history_forget();
}

TEST(History, LinesLeavingByClearOrScrollAreKeptNewestLast) {
    open_console();
    write_at(0, 3, "first");
    write_at(0, 5, "second");
    write_at(45, 6, "status panel");
    clear_side_panel();  // the right half's state is not a message
    clear_text_area();
    ASSERT_EQ(history_count(), 2);
    EXPECT_EQ(history_text(0), "first");
    EXPECT_EQ(history_text(1), "second");

    // A line feed on the last row scrolls row 0 away.
    write_at(0, 0, "top row");
    set_cursor(0, 24);
    con_print("x\n");
    EXPECT_EQ(history_text(history_count() - 1), "top row");

    // The ring keeps the newest lines.
    history_forget();
    char line[16];
    for (int i = 0; i < HISTORY_LINES + 50; ++i) {
        std::snprintf(line, sizeof line, "line %d", i);
        write_at(0, 3, line);
        clear_text_area();
    }
    ASSERT_EQ(history_count(), HISTORY_LINES);
    EXPECT_EQ(history_text(0), "line 50");
    EXPECT_EQ(history_text(HISTORY_LINES - 1), "line 449");
    EXPECT_EQ(history_text(HISTORY_LINES), "<none>");
}

// A text that never stood on the screen: one line a part, folded at the screen's width
// without parting a double-byte character, blank parts skipped.
TEST(History, AddedTextsAreKeptLineByLineAndFolded) {
    open_console();
    history_add_text("one\n\n   \ntwo\n");
    ASSERT_EQ(history_count(), 2);
    EXPECT_EQ(history_text(0), "one");
    EXPECT_EQ(history_text(1), "two");

    history_forget();
    std::string wide(79, 'a');
    wide += "\x93\xfa";  // a double-byte character that would straddle column 79
    history_add_text(wide.c_str());
    ASSERT_EQ(history_count(), 2);
    EXPECT_EQ(history_text(0), std::string(79, 'a'));
    const TextCell* second = history_line(1);
    EXPECT_EQ(second[0].kind, CELL_LEAD);
    EXPECT_EQ(second[0].byte, 0x93);
    EXPECT_EQ(second[1].kind, CELL_TRAIL);
}

// Keys for the overlay, with the screen as it stood at each one.
std::vector<uint16_t> overlay_keys;
size_t overlay_next = 0;
std::vector<std::string> first_rows, last_rows, headings;
uint16_t take_for_overlay() {
    headings.push_back(row_text(0));
    first_rows.push_back(row_text(1));
    last_rows.push_back(row_text(24));
    return overlay_next < overlay_keys.size() ? overlay_keys[overlay_next++] : 0x011B;
}

TEST(History, TheOverlayScrollsAndGivesTheScreenBackAsItWas) {
    open_console();
    char line[16];
    for (int i = 1; i <= 60; ++i) {
        std::snprintf(line, sizeof line, "L%02d", i);
        write_at(0, 3, line);
        clear_text_area();
    }
    // A screen with text, pictures, a field and a visible cursor.
    write_at(0, 4, "->");
    fill_box(400, 60, 450, 90, PLOT_SET);
    square_marks_show(376, 58);
    mark_square_unit(2, 3, 1, 2, true);
    show_cursor();
    Screen before = screen;
    static PlaneRows plane_before;
    std::memcpy(plane_before, screen_plane(), sizeof plane_before);
    SquareMarks marks_before = square_marks;

    EXPECT_FALSE(history_overlay_claims('x', take_for_overlay)) << "other keys go to the program";

    overlay_keys = {0x4800, 0x4900, 0x4700, 0x5000, 0x4F00, 'q', 0x5100, 0x011B};
    overlay_next = 0;
    headings.clear();
    first_rows.clear();
    last_rows.clear();
    ASSERT_TRUE(history_overlay_claims(HISTORY_KEY, take_for_overlay));
    struct {
        const char* after;
        const char* first;
        const char* last;
    } pages[] = {
        {"opening: the newest at the bottom", "L37", "L60"},
        {"Up", "L36", "L59"},
        {"PgUp", "L12", "L35"},
        {"Home", "L01", "L24"},
        {"Down", "L02", "L25"},
        {"End", "L37", "L60"},
        {"an unknown key changes nothing", "L37", "L60"},
        {"PgDn at the end stays", "L37", "L60"},
    };
    ASSERT_EQ(first_rows.size(), std::size(pages));
    for (size_t i = 0; i < std::size(pages); ++i) {
        SCOPED_TRACE(pages[i].after);
        EXPECT_EQ(first_rows[i], pages[i].first);
        EXPECT_EQ(last_rows[i], pages[i].last);
    }
    EXPECT_NE(headings[0].find(u8"メッセージ履歴"), std::string::npos) << headings[0];
    EXPECT_NE(headings[0].find("37-60/60"), std::string::npos) << headings[0];

    EXPECT_EQ(std::memcmp(screen.cells, before.cells, sizeof screen.cells), 0);
    EXPECT_EQ(std::memcmp(screen_plane(), plane_before, sizeof plane_before), 0);
    EXPECT_EQ(screen.cursor_col, before.cursor_col);
    EXPECT_EQ(screen.cursor_row, before.cursor_row);
    EXPECT_TRUE(screen.cursor_visible);
    EXPECT_NE(screen.version, before.version) << "the hosts must draw it again";
    EXPECT_TRUE(square_marks.shown);
    EXPECT_EQ(std::memcmp(&square_marks.at, &marks_before.at, sizeof square_marks.at), 0);

    // F1 closes it too; an empty history says so.
    history_forget();
    overlay_keys = {HISTORY_KEY};
    overlay_next = 0;
    headings.clear();
    ASSERT_TRUE(history_overlay_claims(HISTORY_KEY, take_for_overlay));
    EXPECT_EQ(overlay_next, 1u);
    EXPECT_NE(headings[0].find(u8"まだありません"), std::string::npos) << headings[0];
}

// The whole program: the history opened in the middle of a month leaves the game exactly as
// it would have been, takes no time, stays out of the record, and shows in the trace.
TEST(History, InTheGameNothingChangesButTheTrace) {
    std::string dir = fresh_dir("history_game");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the game's data files are not built";
    // 美濃 rests for 34 months: the first wars of this seed come in the third year, and the
    // history is to hold their news.
    const int resting = 34, start_keys = 7 + resting;
    const std::string start = "11214<enter>1" + std::string(resting, '8'), rest = "5<esc>2<esc>";
    HeadlessRun plain;
    plain.dir = dir;
    plain.trace = true;
    plain.keys = start + rest;
    plain.plane_path = dir + "/plain.pbm";
    plain.options = {"--seed=5", "--record=" + dir + "/plain.rec"};
    RunResult without = run_headless(plain);
    ASSERT_EQ(without.status, 3) << without.err;

    HeadlessRun looked = plain;
    looked.keys = start + "<f1><up><pgup><esc>" + "5<esc><f1><f1>2<esc>";
    looked.plane_path = dir + "/looked.pbm";
    looked.options = {"--seed=5", "--record=" + dir + "/looked.rec"};
    RunResult with = run_headless(looked);
    ASSERT_EQ(with.status, 3) << with.err;

    EXPECT_TRUE(screens_match(with.screen, without.screen));
    EXPECT_EQ(read_file(dir + "/looked.pbm"), read_file(dir + "/plain.pbm"));
    EXPECT_EQ(read_file(dir + "/looked.rec"), read_file(dir + "/plain.rec")) << "a replay gives the same game";
    auto pauses = [](const std::string& trace) {
        std::string p;
        size_t at = 0;
        while ((at = trace.find("== pause", at)) != std::string::npos) p += trace.substr(at, trace.find('\n', at) - at + 1), ++at;
        return p;
    };
    EXPECT_EQ(pauses(with.trace), pauses(without.trace)) << "no time passes for the history";
    // The trace shows the history while it is open: at the key Up, and at the key that closed it.
    size_t up = with.trace.find("== key " + std::to_string(start_keys + 2) + ": <up>");
    ASSERT_NE(up, std::string::npos) << with.trace;
    size_t screen_start = with.trace.rfind("== key " + std::to_string(start_keys + 1) + ": <f1>", up);
    ASSERT_NE(screen_start, std::string::npos);
    EXPECT_NE(with.trace.substr(screen_start, up - screen_start).find(u8"メッセージ履歴"), std::string::npos);
    EXPECT_NE(with.trace.find(u8"攻め込んだ"), std::string::npos) << "the computer's war news is among the lines";
}

}  // namespace
