// The hosts' own views beside the program's screen: the live message log and the land (F2).
// Both must leave the program's screen, plane and keys exactly as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/plane.h"
#include "frame/screen.h"
#include "frame/square_marks.h"
#include "frame/text_history.h"
#include "frame/text_pixels.h"
#include "host/host.h"
#include "host/land_view.h"
#include "host/message_log.h"
#include "host/window_render.h"
#include "tests/support/run_program.h"
#include "ui/console.h"

namespace {

std::string row_of(const Screen& s, int row) {
    std::string out;
    for (int col = 0; col < SCREEN_COLS; ++col)
        out += s.cells[row][col].kind == CELL_SINGLE ? static_cast<char>(s.cells[row][col].byte) : ' ';
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

TEST(MessageLog, ShowsTheNewestLinesLastUnderItsHeading) {
    ASSERT_EQ(headless_host_open_script(""), 1);
    history_forget();
    static Screen log;
    message_log_fill(&log, 4, "LOG");
    EXPECT_EQ(row_of(log, 0), "LOG");
    EXPECT_EQ(row_of(log, 1), "") << "an empty history leaves the rows blank";
    uint32_t version = message_log_version();
    char line[16];
    for (int i = 1; i <= 5; ++i) {
        std::snprintf(line, sizeof line, "M%d", i);
        write_at(2, 3, line);
        clear_text_area();
    }
    EXPECT_NE(message_log_version(), version);
    message_log_fill(&log, 4, "LOG");
    EXPECT_EQ(row_of(log, 1), "  M3");
    EXPECT_EQ(row_of(log, 3), "  M5");
    EXPECT_FALSE(log.cursor_visible);

    // The page's panel: the same lines as text, a double-byte one whole.
    write_at(0, 3, "兵 12");
    clear_text_area();
    char text[256];
    int n = message_log_utf8(2, text, sizeof text);
    EXPECT_EQ(std::string(text, static_cast<size_t>(n)), std::string("  M5\n") + u8"兵 12\n");
    EXPECT_EQ(message_log_utf8(2, text, 6), 5) << "a line that does not fit is left out, the text ended";
    EXPECT_STREQ(text, "  M5\n");
}

// A land of three countries in two boxes side by side, the right box cut in two: a lit frame
// round each, one wall between 2 and 3, and a small boxed mark inside country 1 as the map
// picture draws its numbers.
bool three_countries(LandFacts* facts) {
    PlaneRows& plane = screen_plane();
    auto set = [&](int x, int y) { plane[y][x >> 3] = static_cast<uint8_t>(plane[y][x >> 3] | (0x80 >> (x & 7))); };
    auto frame = [&](int x0, int y0, int x1, int y1) {
        for (int x = x0; x <= x1; ++x) set(x, y0), set(x, y1);
        for (int y = y0; y <= y1; ++y) set(x0, y), set(x1, y);
    };
    frame(400, 60, 480, 140);  // country 1
    frame(480, 60, 600, 140);  // countries 2 and 3
    for (int y = 60; y <= 140; ++y) set(540, y);
    frame(420, 70, 426, 78);   // the picture's own number box
    const struct {
        const char* name;
        int16_t clan;
        const char* daimyo;
        int x, y, col, row;
    } land[3] = {{"Kai", 7, "Takeda Shingen", 440, 120, 54, 12}, {"Echigo", 9, "Uesugi Kenshin", 500, 100, 62, 12},
                 {"Kozuke", 9, "Uesugi Kenshin", 570, 100, 70, 12}};
    facts->count = 3;
    for (int c = 0; c < 3; ++c) {
        LandCountry& out = facts->country[c];
        std::snprintf(out.name, sizeof out.name, "%s", land[c].name);
        std::snprintf(out.daimyo, sizeof out.daimyo, "%s", land[c].daimyo);
        out.clan = land[c].clan;
        out.players = c == 0;
        out.seed_x = static_cast<int16_t>(land[c].x);
        out.seed_y = static_cast<int16_t>(land[c].y);
        out.number_col = static_cast<int8_t>(land[c].col);
        out.number_row = static_cast<int8_t>(land[c].row);
    }
    return true;
}

struct Seen {
    std::vector<std::string> rows;
    uint8_t colour[3];       // at each country's seed
    uint8_t mark_colour;     // where the picture's number box stood
    bool mark_erased;
    uint8_t number_cell[3];  // the colour of each number's cell
};
std::vector<Seen> seen;
std::vector<uint16_t> land_keys;
size_t land_next = 0;

uint16_t take_for_land() {
    Seen s;
    for (int row = 0; row < 25; ++row) s.rows.push_back(row_of(screen, row));
    const int seeds[3][2] = {{440, 120}, {500, 100}, {570, 100}};
    for (int c = 0; c < 3; ++c) s.colour[c] = land_colours.pixel[seeds[c][1]][seeds[c][0]];
    s.mark_colour = land_colours.pixel[70][420];
    s.mark_erased = !test_pixel(420, 70);
    const int cells[3] = {54, 62, 70};
    for (int c = 0; c < 3; ++c) s.number_cell[c] = land_colours.cell[12][cells[c]];
    seen.push_back(s);
    return land_next < land_keys.size() ? land_keys[land_next++] : 0x011B;
}

TEST(LandView, ColoursEachCountryByItsClanListsTheClansAndGivesTheScreenBack) {
    ASSERT_EQ(headless_host_open_script(""), 1);
    land_view_offer(nullptr);
    EXPECT_FALSE(land_view_claims(LAND_KEY, take_for_land)) << "without a land F2 is the program's";
    land_view_offer(three_countries);
    EXPECT_FALSE(land_view_claims('x', take_for_land));

    write_at(0, 4, "->");
    fill_box(400, 150, 450, 180, PLOT_SET);
    square_marks_show(376, 58);
    mark_square_unit(2, 3, 1, 2, true);
    show_cursor();
    Screen before = screen;
    static PlaneRows plane_before;
    std::memcpy(plane_before, screen_plane(), sizeof plane_before);
    SquareMarks marks_before = square_marks;

    seen.clear();
    land_keys = {0x5000, LAND_KEY};
    land_next = 0;
    ASSERT_TRUE(land_view_claims(LAND_KEY, take_for_land));
    ASSERT_EQ(seen.size(), 2u) << "Down, then F2 closes it";
    const Seen& s = seen[0];
    EXPECT_NE(s.colour[0], 0);
    EXPECT_NE(s.colour[1], s.colour[0]) << "two clans, two colours";
    EXPECT_EQ(s.colour[2], s.colour[1]) << "one clan, one colour, across the wall";
    EXPECT_TRUE(s.mark_erased) << "the picture's number box inside a country is taken off";
    EXPECT_EQ(s.mark_colour, s.colour[0]) << "and its place takes the country's colour";
    for (int c = 0; c < 3; ++c) EXPECT_EQ(s.number_cell[c], s.colour[c]) << "number of country " << c + 1;
    EXPECT_EQ(s.rows[12].substr(54, 1), "1");
    EXPECT_EQ(s.rows[12].substr(62, 1), "2");
    EXPECT_EQ(s.rows[12].substr(70, 1), "3");
    // The list in the order of the first country each clan holds, the player's marked; the
    // countries of a clan on its line, by number and name.
    auto list_part = [](std::string row) {
        row = row.substr(0, 42);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        return row;
    };
    EXPECT_EQ(list_part(s.rows[0]), "A* Takeda Shingen  1Kai");
    EXPECT_EQ(list_part(s.rows[1]), "B  Uesugi Kenshin  2Echigo  3Kozuke");
    EXPECT_EQ(row_of(screen, 4), "->") << "nothing of the view is left";

    EXPECT_EQ(std::memcmp(screen.cells, before.cells, sizeof screen.cells), 0);
    EXPECT_EQ(std::memcmp(screen_plane(), plane_before, sizeof plane_before), 0);
    EXPECT_TRUE(screen.cursor_visible);
    EXPECT_NE(screen.version, before.version) << "the hosts must draw it again";
    EXPECT_EQ(std::memcmp(&square_marks.at, &marks_before.at, sizeof square_marks.at), 0);
    EXPECT_TRUE(square_marks.shown);
    EXPECT_FALSE(land_colours.shown);
    land_view_offer(nullptr);
}

// The whole game: F2 shows the clans of the game's records, ESC gives the game back as if
// nothing had been typed, and the record file never holds the keys.
TEST(LandView, InTheGameTheClansOfTheRecordsAndNothingChanges) {
    std::string dir = fresh_dir("land_game");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the game's data files are not built";
    HeadlessRun plain;
    plain.dir = dir;
    plain.keys = "1121<enter>";
    plain.plane_path = dir + "/plain.pbm";
    plain.options = {"--seed=5", "--record=" + dir + "/plain.rec"};
    RunResult without = run_headless(plain);
    ASSERT_EQ(without.status, 3) << without.err;

    HeadlessRun land = plain;
    land.keys = "112<f2>";
    land.options = {"--seed=5"};
    land.plane_path.clear();
    RunResult shown = run_headless(land);
    ASSERT_EQ(shown.status, 3) << shown.err;
    for (const char* line : {u8"織田 信長     15尾張", u8"毛利 元就     24安芸     26石見", u8"勢力図"})
        EXPECT_NE(shown.screen.find(line), std::string::npos) << line << "\n" << shown.screen;
    EXPECT_EQ(shown.screen.find(u8"金"), std::string::npos) << "nothing of the clans' stores";

    HeadlessRun looked = plain;
    looked.keys = "112<f2><down><esc>1<enter>";
    looked.plane_path = dir + "/looked.pbm";
    looked.options = {"--seed=5", "--record=" + dir + "/looked.rec"};
    RunResult after = run_headless(looked);
    ASSERT_EQ(after.status, 3) << after.err;
    EXPECT_TRUE(screens_match(after.screen, without.screen));
    EXPECT_EQ(read_file(dir + "/looked.pbm"), read_file(dir + "/plain.pbm"));
    EXPECT_EQ(read_file(dir + "/looked.rec"), read_file(dir + "/plain.rec"));

    // The editor has no land: F2 is its own key there, as before.
    HeadlessRun editor;
    editor.program = REDIZ_EDIT_BIN;
    editor.dir = dir;
    editor.keys = "<f2>";
    RunResult edited = run_headless(editor);
    EXPECT_EQ(edited.screen.find(u8"勢力図"), std::string::npos) << edited.screen;
}

// --message-wait=key: a message that would stand for its time waits for a key, which the
// program never sees and the record file never holds.
TEST(MessageWait, AMessageWaitsForAKeyOnlyWithTheOption) {
    std::string dir = fresh_dir("message_wait");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the game's data files are not built";
    HeadlessRun timed;
    timed.dir = dir;
    timed.trace = true;
    timed.keys = "111";  // load a game that is not there: "ロードできません。" for its time
    timed.options = {"--seed=5"};
    RunResult plain = run_headless(timed);
    ASSERT_EQ(plain.status, 3) << plain.err;
    EXPECT_NE(plain.screen.find(u8"何国にしますか"), std::string::npos) << plain.screen;

    HeadlessRun waiting = timed;
    waiting.options = {"--seed=5", "--message-wait=key"};
    RunResult stands = run_headless(waiting);
    ASSERT_EQ(stands.status, 3) << stands.err;
    EXPECT_NE(stands.screen.find(u8"ロードできません"), std::string::npos) << stands.screen;
    EXPECT_EQ(stands.trace.find("== pause 10"), std::string::npos) << "no fixed pause";

    waiting.keys = "111x";
    waiting.options = {"--seed=5", "--message-wait=key", "--record=" + dir + "/wait.rec"};
    RunResult read = run_headless(waiting);
    ASSERT_EQ(read.status, 3) << read.err;
    EXPECT_TRUE(screens_match(read.screen, plain.screen));
    std::string record = read_file(dir + "/wait.rec");
    EXPECT_EQ(record.substr(record.find('\n') + 1), "111\n") << "the key that ended the wait is not the program's";

    HeadlessRun bad = timed;
    bad.options = {"--message-wait=soon"};
    EXPECT_EQ(run_headless(bad).status, 2);
}

// The window's units: the kind's character in a corner of the square and a frame round the
// commander's, drawn again whenever a cell under them is, so a redraw of the changed cells
// gives the frame of a full redraw.
TEST(WindowUnits, KindsAndTheCommanderAreToldApart) {
    ASSERT_EQ(headless_host_open_script(""), 1);
    constexpr int K = 2;
    static std::vector<uint32_t> step_px, whole_px;
    static WindowFrame step, whole;
    auto fresh = [](WindowFrame* f, std::vector<uint32_t>* px) {
        px->assign(static_cast<size_t>(window_frame_width(K) * window_frame_height(25, K)), 0);
        f->pixels = px->data();
        f->pitch = window_frame_width(K);
        f->scale = K;
        f->rows = 25;
        f->valid = false;
    };
    // The square (2, 3) of a field at (376, 58): its frame pixels.
    const int x0 = (376 + 2 * 16) * K, y0 = (58 + 3 * 16) * 2 * K, w = 16 * K, h = 32 * K;
    auto count = [&](const std::vector<uint32_t>& px, uint32_t colour) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += px[static_cast<size_t>(y) * window_frame_width(K) + x] == colour;
        return n;
    };
    std::vector<std::vector<uint32_t>> kinds;
    for (int kind = 0; kind < 3; ++kind)
        for (bool commander : {false, true}) {
            SCOPED_TRACE(kind * 2 + commander);
            square_marks_show(376, 58);
            mark_square_unit(2, 3, 1, kind, !commander);
            fresh(&step, &step_px);
            window_render(screen, screen_plane(), &step, nullptr, nullptr);
            mark_square_unit(2, 3, 1, kind, commander);  // only the flag changes
            window_render(screen, screen_plane(), &step, nullptr, nullptr);
            fresh(&whole, &whole_px);
            window_render(screen, screen_plane(), &whole, nullptr, nullptr);
            EXPECT_TRUE(step_px == whole_px) << "the changed cells' redraw is the full one";
            EXPECT_GT(count(whole_px, WINDOW_UNIT_BADGE_INK), 20) << "the kind's character";
            EXPECT_EQ(count(whole_px, WINDOW_COMMANDER_FRAME) > 0, commander);
            if (!commander) kinds.push_back(whole_px);
        }
    EXPECT_NE(kinds[0], kinds[1]);
    EXPECT_NE(kinds[1], kinds[2]);
    EXPECT_NE(kinds[0], kinds[2]);
    square_marks_clear();
}

}  // namespace
