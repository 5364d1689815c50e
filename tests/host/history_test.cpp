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
#include "tables/world.h"
#include "host/history_overlay.h"
#include "host/host.h"
#include "host/message_log.h"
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

// The newest n lines the viewer reads, as UTF-8, one a line.
std::string last_lines(int n) {
    static char text[16384];
    message_log_utf8(n, text, sizeof text);
    return text;
}

// What the game tells the history, taken back so that no other test sees it.
struct GameKeeping {
    GameKeeping() { world.modes.console_keeps_overwritten = true; }
    ~GameKeeping() {
        world.modes.console_keeps_overwritten = false;
        history_set_date(nullptr);
        history_set_audience(HISTORY_EVERYBODY);
        history_set_viewer(HISTORY_ALL_LINES);
        history_fold_repeats(false);
    }
};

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
    EXPECT_EQ(history_text(0), "line 50");  // the oldest 50 gave way
    EXPECT_EQ(history_text(HISTORY_LINES - 1), "line " + std::to_string(HISTORY_LINES + 49));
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

// A message written over another on its fixed row sends the hidden one to the history;
// what only edits a line, moves a mark or draws the same text again does not.
TEST(History, MessagesWrittenOverEachOtherInPlaceAreEachKept) {
    open_console();
    GameKeeping game;
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> writes;  // (column, text) on row 8, in order
        const char* kept;                                 // the lines kept, then at the clear
    } cases[] = {
        {"three messages on one row", {{0, " 1 revolt"}, {0, " 4 revolt"}, {0, " 9 revolt"}},
         " 1 revolt\n 4 revolt\n 9 revolt\n"},
        {"a shorter one over a longer", {{0, "a long message"}, {0, "short"}}, "a long message\nshortg message\n"},
        {"the same text drawn again", {{0, "same"}, {0, "same"}}, "same\n"},
        {"typing into a field", {{0, "->"}, {2, "1"}, {3, "2"}}, "->12\n"},
        {"an arrow moved off a list line", {{0, "> Oda  50"}, {0, " "}}, "  Oda  50\n"},
        {"a line blanked whole", {{0, "gone"}, {0, "    "}}, "gone\n"},
        {"a write behind the line's start", {{3, "text"}, {0, "x"}}, "x  text\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        history_forget();
        for (const auto& [col, text] : c.writes) write_at(col, 8, text);
        clear_text_area();
        EXPECT_EQ(last_lines(HISTORY_LINES), c.kept);
    }
    // Not in the editor, nor above the message area (the turn header's rows), nor at its right.
    history_forget();
    write_at(0, 1, "header A");
    write_at(0, 1, "header B");
    write_at(45, 8, "panel 1");
    write_at(45, 8, "panel 2");
    world.modes.console_keeps_overwritten = false;
    write_at(0, 8, "editor 1");
    write_at(0, 8, "editor 2");
    clear_text_area();
    EXPECT_EQ(last_lines(HISTORY_LINES), "editor 2\n");
}

// Every line starts with its date and fits the screen with it: a longer one goes on under
// blanks as wide; in a battle a line that comes again soon after is counted where it stood.
TEST(History, LinesCarryTheirDateFoldAfterItAndRepeatsAreCounted) {
    open_console();
    GameKeeping game;
    history_set_date("1560/01");
    std::string wide = "begin" + std::string(70, 'x') + " end";
    history_add_text(wide.c_str());
    EXPECT_EQ(last_lines(2), "1560/01 begin" + std::string(67, 'x') + "\n" + std::string(8, ' ') + "xxx end\n");

    history_forget();
    write_at(0, 3, "Where to?");
    clear_text_area();
    write_at(0, 3, "Where to?");
    clear_text_area();
    EXPECT_EQ(last_lines(HISTORY_LINES), "1560/01 Where to?\n1560/01 Where to?\n") << "outside a battle";
    history_forget();
    history_fold_repeats(true);
    for (int i = 0; i < 3; ++i) {
        write_at(0, 3, "Where to?");
        write_at(0, 4, i == 1 ? "Unit 2" : "Unit 1");
        clear_text_area();
    }
    EXPECT_EQ(last_lines(HISTORY_LINES), u8"1560/01 Where to?（3回）\n1560/01 Unit 1（2回）\n1560/01 Unit 2\n");
    history_set_date("1560/02");
    write_at(0, 3, "Where to?");
    clear_text_area();
    EXPECT_EQ(last_lines(1), "1560/02 Where to?\n") << "another month's line is a line of its own";
    history_add_text("Where to?");
    history_add_text("Where to?");
    EXPECT_EQ(last_lines(2), "1560/02 Where to?\n1560/02 Where to?\n") << "texts added for the history each count";
    history_set_date(nullptr);
    history_add_text("undated");
    EXPECT_EQ(last_lines(1), "undated\n");
}

// Hot-seat: a line belongs to whoever's text the row held, and each viewer reads his own and
// the shared ones.
TEST(History, EachViewerReadsHisOwnLinesAndTheSharedOnes) {
    open_console();
    GameKeeping game;
    history_set_audience(1);
    write_at(0, 3, "p1 order");
    history_add_text("p1 result");
    history_set_audience(HISTORY_EVERYBODY);
    write_at(0, 4, "shared news");  // on the screen with player 1's order, but the row is no one's
    clear_text_area();
    history_set_audience(2);
    write_at(0, 3, "p2 order");
    history_set_audience(HISTORY_EVERYBODY);
    write_at(10, 3, " and more");  // the row stays player 2's until it is cleared
    clear_text_area();
    history_add_text("battle");
    struct {
        int viewer;
        const char* reads;
    } views[] = {
        {HISTORY_ALL_LINES, "p1 result\np1 order\nshared news\np2 order   and more\nbattle\n"},
        {1, "p1 result\np1 order\nshared news\nbattle\n"},
        {2, "shared news\np2 order   and more\nbattle\n"},
        {HISTORY_EVERYBODY, "shared news\nbattle\n"},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.viewer);
        uint32_t before = history_version();
        history_set_viewer(v.viewer);
        if (v.viewer != HISTORY_ALL_LINES) {
            EXPECT_NE(history_version(), before) << "the log must be drawn again";
        }
        EXPECT_EQ(last_lines(HISTORY_LINES), v.reads);
    }
}

// A message told in other words is kept in them once, whichever way its rows leave.
TEST(History, AToldMessageIsKeptInItsWordsOnce) {
    open_console();
    GameKeeping game;
    for (bool overwritten : {false, true}) {
        SCOPED_TRACE(overwritten ? "written over" : "cleared");
        history_forget();
        set_cursor(0, 3);
        con_print("\nFrom 12, Kojima\ninvades 7!");
        history_tells(2, "From %d %s, %s invades %d %s!", 12, "Etchu", "Kojima", 7, "Hida");
        if (overwritten) {
            set_cursor(0, 3);
            con_print("\nFrom 3, Ito\ninvades 4!");
        }
        clear_text_area();
        EXPECT_EQ(last_lines(HISTORY_LINES),
                  std::string("From 12 Etchu, Kojima invades 7 Hida!\n") + (overwritten ? "From 3, Itojima\ninvades 4!\n" : ""));
    }
    // Written on again after it was told: kept as the screen shows it.
    history_forget();
    write_at(0, 5, "told");
    history_tells(1, "in other words");
    write_at(4, 5, " and more");
    clear_text_area();
    EXPECT_EQ(last_lines(HISTORY_LINES), "told and more\n");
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
