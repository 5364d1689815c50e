// The terminal drawing: braille pictures, and characters that land in their own columns
// whatever width the terminal gives the ambiguous ones, also across incremental redraws; the
// strategic map's country numbers as digits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frame/map_numbers.h"
#include "frame/plane.h"
#include "frame/sjis.h"
#include "frame/text_pixels.h"
#include "tables/game_state.h"
#include "host/terminal_render.h"
#include "tests/support/run_program.h"
#include "ui/console.h"
#include "ui/map_marks.h"

namespace {

PlaneRows px;  // the pixels of the screen under test

// It lies above U+10FFFF, the last Unicode code point, so it cannot be mistaken for a character
// that was drawn.
constexpr uint32_t RIGHT = 0xFFFFFFFEu;  // the emulator's mark for the right half of a wide character

// A small terminal: enough of the sequences the renderer uses to follow where each
// character lands. Ambiguous characters take `ambiguous_width` columns, as terminals set up
// for East Asian text do (2) or do not (1).
struct FakeTerminal {
    int ambiguous_width = 1;
    int rows = 25;
    int row = 0, col = 0;
    bool cursor_visible = true;
    uint32_t cells[SCREEN_MAX_ROWS][SCREEN_COLS];
    bool reverse_now = false;                          // the present SGR has reverse video
    bool reversed[SCREEN_MAX_ROWS][SCREEN_COLS] = {};  // each cell written in reverse video
    int wrote_past_edge = 0;

    FakeTerminal() { clear(); }
    void clear() {
        for (auto& r : cells)
            for (auto& c : r) c = ' ';
    }
    // ASCII, braille and half-width katakana take one column in both kinds of terminal. Of the
    // rest, what the renderer counts as surely wide takes two, and what remains follows
    // ambiguous_width.
    int width(uint32_t cp) const {
        if (cp < 0x80 || (cp >= 0x2800 && cp <= 0x28FF) || (cp >= 0xFF61 && cp <= 0xFF9F)) return 1;
        return terminal_sure_wide(cp) ? 2 : ambiguous_width;
    }
    // Writing over half of a wide character blanks its other half, as terminals do.
    void break_at(int c) {
        if (c < 0 || c >= SCREEN_COLS) return;
        // A right half at c means the character began one column earlier; a right half at c + 1
        // means it begins at c. In both cases the partner is blanked too, so no RIGHT mark is left
        // without its character.
        if (cells[row][c] == RIGHT && c > 0) cells[row][c - 1] = ' ';
        else if (c + 1 < SCREEN_COLS && cells[row][c + 1] == RIGHT) cells[row][c + 1] = ' ';
        cells[row][c] = ' ';
    }
    // Draws one character at the cursor and moves the cursor past it. A character that does not
    // fit is counted and not drawn, and there is no wrapping: a wide one at column 78 fits and
    // leaves col at 80, while one at column 79 is refused.
    void put(uint32_t cp) {
        int w = width(cp);
        if (col + w > SCREEN_COLS) {
            ++wrote_past_edge;
            return;
        }
        // Old characters are broken up before the new one is stored, since break_at works from the
        // RIGHT marks still in the row.
        for (int i = 0; i < w; ++i) break_at(col + i);
        cells[row][col] = cp;
        reversed[row][col] = reverse_now;
        if (w == 2) cells[row][col + 1] = RIGHT;
        col += w;
    }
    // Plays the renderer's bytes into the cells, one escape sequence or one UTF-8 character at a
    // time. It returns void because the ASSERT macros need that; a failed one ends the feed, so
    // the bytes after it are not drawn.
    void feed(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            if (bytes[i] == '\x1b') {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[');
                size_t j = i + 2;
                std::string params;
                while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' || bytes[j] == '?'))
                    params += bytes[j++];
                ASSERT_LT(j, bytes.size());
                char f = bytes[j];
                int a = 0, b = 0;
                // Parameters that are absent stay 0, which the branches below read as the default
                // of 1. "?25" does not scan as a number and also leaves both at 0, so the cursor
                // branch compares the text itself.
                std::sscanf(params.c_str(), "%d;%d", &a, &b);
                if (f == 'H') {
                    // The sequences count rows and columns from 1, the cells from 0: "5;11" goes
                    // to row 4, column 10.
                    row = (a ? a : 1) - 1;
                    col = (b ? b : 1) - 1;
                } else if (f == 'G') {
                    col = (a ? a : 1) - 1;
                } else if (f == 'X') {
                    // Erases from the cursor to the right without moving it, so the next character
                    // still lands at the old column.
                    for (int k = 0; k < (a ? a : 1) && col + k < SCREEN_COLS; ++k) break_at(col + k);
                } else if (f == 'K') {
                    for (int k = col; k < SCREEN_COLS; ++k) break_at(k);
                } else if (f == 'J') {
                    clear();
                } else if (f == 'h' || f == 'l') {
                    if (params == "?25") cursor_visible = f == 'h';
                } else if (f == 'm') {
                    reverse_now = false;  // the renderer sets every style from plain: "0;...;7"
                    std::string field;
                    // Whole fields are compared, so that a 7 inside a longer number, such as 37,
                    // does not count as reverse video.
                    for (std::istringstream in(params); std::getline(in, field, ';');)
                        if (field == "7") reverse_now = true;
                } else {
                    ADD_FAILURE() << "unexpected sequence ending in " << f;
                }
                i = j + 1;
                continue;
            }
            uint32_t cp = 0;
            int n = utf8_decode(bytes.data() + i, static_cast<int>(bytes.size() - i), &cp);
            ASSERT_GT(n, 0) << "malformed UTF-8 at byte " << i;
            put(cp);
            i += static_cast<size_t>(n);
        }
    }
};

// Checks that every column of the fake terminal shows what the screen asks for.
::testing::AssertionResult terminal_shows(const FakeTerminal& t, const Screen& s) {
    for (int row = 0; row < s.rows; ++row) {
        for (int col = 0; col < SCREEN_COLS; ++col) {
            // The expected character comes from the same function the renderer's cells are defined
            // by, so this checks placement and redrawing; TerminalCells checks the function's own
            // values.
            uint32_t want = terminal_cell_char(s, px, col, row);
            uint32_t got = t.cells[row][col];
            // What belongs in the second column depends on the terminal. For × at column 0, a
            // terminal with ambiguous width 2 must hold RIGHT in column 1, while one with width 1
            // must show a blank there, not something left from an earlier screen.
            if (want == TERM_RIGHT_HALF) {
                uint32_t left = terminal_cell_char(s, px, col - 1, row);
                want = t.width(left) == 2 ? RIGHT : ' ';
            }
            if (got != want) {
                char msg[80];
                std::snprintf(msg, sizeof msg, "row %d col %d: shows U+%04X, wants U+%04X", row, col, got, want);
                return ::testing::AssertionFailure() << msg;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Writes Shift-JIS text into the cells as the console does (no pixels).
void put_text(Screen& s, int col, int row, const char* sjis) {
    // One byte fills one cell, so a string's length in bytes is its width in columns. A lead byte
    // at the very end has no partner and is stored as a single. Nothing checks the right edge: the
    // caller must choose a column from which the text fits.
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(sjis); *p; ++p) {
        if (sjis_is_lead(*p) && p[1]) {
            s.cells[row][col++] = TextCell{p[0], CELL_LEAD};
            s.cells[row][col++] = TextCell{p[1], CELL_TRAIL};
            ++p;
        } else {
            s.cells[row][col++] = TextCell{*p, CELL_SINGLE};
        }
    }
}

// Hands out one shared Screen, wiped together with px, so a second call also empties the screen an
// earlier caller holds. The cursor is hidden but keeps its old position.
Screen& blank_screen() {
    static Screen s;
    std::memset(s.cells, 0, sizeof s.cells);
    std::memset(px, 0, sizeof px);
    s.rows = 25;
    s.cursor_visible = false;
    return s;
}

// Returns only the bytes needed to bring the terminal from what shown records to s, and shown is
// brought up to date on the way. One TermScreen must therefore stay with one FakeTerminal and each
// output must be fed to it, or the two drift apart.
std::string render(const Screen& s, TermScreen* shown) {
    static char buf[1 << 16];
    int n = terminal_render(s, px, shown, buf, sizeof buf);
    return std::string(buf, static_cast<size_t>(n));
}

// The 8 by 8 pixels of a cell become 2 by 4 dots, each standing for a block 4 pixels wide and 2
// high that needs two lit pixels. A full line in pixel row 3 falls in the second row of blocks and
// lights dots 2 and 5: 0x2800 + 0x02 + 0x10 = 0x2812.
TEST(Braille, PixelsBecomeDots) {
    struct Case {
        const char* what;
        uint8_t rows[8];
        uint32_t want;
    } cases[] = {
        {"nothing lit", {0, 0, 0, 0, 0, 0, 0, 0}, 0x2800},
        {"all lit", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0x28FF},
        {"top-left block", {0xF0, 0xF0, 0, 0, 0, 0, 0, 0}, 0x2801},
        {"a lone pixel is dropped", {0x80, 0, 0, 0, 0, 0, 0, 0}, 0x2800},
        {"two pixels of one block", {0x80, 0x80, 0, 0, 0, 0, 0, 0}, 0x2801},
        {"left column line", {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, 0x2847},
        {"right column line", {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}, 0x28B8},
        {"bottom-right block", {0, 0, 0, 0, 0, 0, 0x0F, 0x0F}, 0x2880},
        {"a horizontal line across the middle", {0, 0, 0, 0xFF, 0, 0, 0, 0}, 0x2812},
    };
    for (const Case& c : cases) EXPECT_EQ(braille_for_pixels(c.rows), c.want) << c.what;
}

TEST(TerminalCells, TextPicturesAndBlanks) {
    Screen& s = blank_screen();
    put_text(s, 0, 2, "A漢ｱ");
    // Two full pixel rows fill both blocks at the top of the cell, dots 1 and 4, hence 0x2809
    // below.
    px[0][5] = 0xFF;  // a picture row in cell (5,0)
    px[1][5] = 0xFF;
    s.cells[2][9] = TextCell{' ', CELL_SINGLE};  // a written blank over a picture shows the picture
    // Text row 2 covers pixel rows 16 to 23, eight to a row.
    for (int y = 16; y < 24; ++y) px[y][9] = 0xFF;
    s.cells[2][20] = TextCell{0x8A, CELL_BROKEN};

    EXPECT_EQ(terminal_cell_char(s, px, 0, 2), U'A');
    EXPECT_EQ(terminal_cell_char(s, px, 1, 2), U'漢');
    EXPECT_EQ(terminal_cell_char(s, px, 2, 2), TERM_RIGHT_HALF);
    EXPECT_EQ(terminal_cell_char(s, px, 3, 2), U'ｱ');
    EXPECT_EQ(terminal_cell_char(s, px, 5, 0), 0x2809u);
    EXPECT_EQ(terminal_cell_char(s, px, 9, 2), 0x28FFu);
    EXPECT_EQ(terminal_cell_char(s, px, 20, 2), U' ');
    // A cell with neither text nor pixels is a plain space, not the empty braille pattern 0x2800.
    EXPECT_EQ(terminal_cell_char(s, px, 6, 0), U' ');
}

TEST(TerminalRender, EveryCharacterInItsColumnWhateverTheAmbiguousWidth) {
    for (int aw : {1, 2}) {
        SCOPED_TRACE("ambiguous width " + std::to_string(aw));
        Screen& s = blank_screen();
        put_text(s, 0, 3, "×兵※─・力ABC");
        put_text(s, 40, 3, "米");
        // Six wide characters take twelve columns, 68 to 79, so a renderer that lets ambiguous
        // widths push text to the right would show up in wrote_past_edge.
        put_text(s, 68, 24, "端の文字です");  // up to the last column
        for (int y = 0; y < 8; ++y) px[y][60] = 0x81;
        FakeTerminal t;
        t.ambiguous_width = aw;
        TermScreen shown;
        t.feed(render(s, &shown));
        EXPECT_TRUE(terminal_shows(t, s));
        EXPECT_EQ(t.wrote_past_edge, 0);
        EXPECT_EQ(render(s, &shown), "") << "nothing changed, nothing written";
    }
}

// Random screens drawn one after another: after every incremental redraw the terminal must
// show exactly the screen, in both kinds of terminal.
TEST(TerminalRender, IncrementalRedrawsStayExact) {
    const char* pieces[] = {"兵", "×", "─", "※", "a", "ｶ", " ", "国力", "Z9", "　"};
    for (int aw : {1, 2}) {
        SCOPED_TRACE("ambiguous width " + std::to_string(aw));
        // A fixed seed for each width makes a failing step come back on the next run.
        std::mt19937 rng(7 + aw);
        Screen& s = blank_screen();
        FakeTerminal t;
        t.ambiguous_width = aw;
        TermScreen shown;
        for (int step = 0; step < 300; ++step) {
            // Changes are kept to four rows so that they soon overlap and cut through each other's
            // wide characters.
            int row = static_cast<int>(rng() % 4), col = static_cast<int>(rng() % 78);
            switch (rng() % 4) {
            case 0: {  // a clear, as a window is cleared
                int n = 1 + static_cast<int>(rng() % 10);
                // The cleared stretch may begin or end inside a wide character; the half outside
                // it keeps its old kind, and the redraw has to cope with that.
                for (int c = col; c < col + n && c < SCREEN_COLS; ++c) {
                    s.cells[row][c] = TextCell{0, CELL_EMPTY};
                    for (int y = 0; y < 8; ++y) px[row * 8 + y][c] = 0;
                }
                break;
            }
            case 1:  // pixels under the text
                for (int y = 0; y < 8; ++y) px[row * 8 + y][col] = static_cast<uint8_t>(rng());
                break;
            default: {  // text written over whatever stands there
                const char* p = pieces[rng() % (sizeof pieces / sizeof pieces[0])];
                // Keeps the whole piece on the row: one of four bytes starts at column 76 at the
                // latest and ends at 79.
                col = static_cast<int>(rng() % (SCREEN_COLS + 1 - std::strlen(p)));
                // Text that starts on a trail byte leaves the lead before it without a partner,
                // and text that ends on a lead does the same to the trail after it. Both are
                // marked broken here, before put_text overwrites the kinds these checks read.
                if (col > 0 && s.cells[row][col].kind == CELL_TRAIL) s.cells[row][col - 1].kind = CELL_BROKEN;
                int end = col + static_cast<int>(std::strlen(p)) - 1;
                if (end + 1 < SCREEN_COLS && s.cells[row][end].kind == CELL_LEAD) s.cells[row][end + 1].kind = CELL_BROKEN;
                put_text(s, col, row, p);
                break;
            }
            }
            s.cursor_visible = rng() % 2;
            s.cursor_col = col;
            s.cursor_row = row;
            // The same shown and terminal go through all the steps, so a wrong record from one
            // redraw can surface in a later one.
            t.feed(render(s, &shown));
            ASSERT_TRUE(terminal_shows(t, s)) << "after step " << step;
            ASSERT_EQ(t.cursor_visible, s.cursor_visible);
            // The position is compared only while the cursor shows; a hidden one may rest wherever
            // the last write left it.
            if (s.cursor_visible) {
                ASSERT_EQ(t.row, s.cursor_row);
                ASSERT_EQ(t.col, s.cursor_col);
            }
        }
    }
}

TEST(TerminalRender, SmallChangesWriteLittle) {
    Screen& s = blank_screen();
    for (int row = 0; row < 25; ++row) put_text(s, 0, row, "武将の名前と国の名前が並ぶ行です。兵士と米と金。");
    // Puts a dense picture behind the right part of the screen, so the full drawing carries many
    // braille characters of three bytes each.
    for (int y = 0; y < PLANE_H; ++y)
        for (int c = 42; c < 80; ++c) px[y][c] = static_cast<uint8_t>(0x5A ^ y);
    TermScreen shown;
    std::string full = render(s, &shown);
    EXPECT_LT(full.size(), 20000u) << "a full screen";

    put_text(s, 0, 10, "兵士を何人雇いますか？");
    s.cursor_visible = true;
    // The prompt's eleven wide characters fill columns 0 to 21, so the cursor stands right behind
    // them.
    s.cursor_col = 22;
    s.cursor_row = 10;
    std::string prompt = render(s, &shown);
    EXPECT_LT(prompt.size(), 200u) << "a prompt";
    EXPECT_NE(prompt.find("\x1b[?25h"), std::string::npos) << "the cursor is shown at the prompt";
}

// The strategic map of the shipped data, drawn as the game draws it, in the game folder.
class TerminalMap : public ::testing::Test {
  protected:
    std::string old_cwd;
    // The old folder is recorded only once the data has been copied. After a skip TearDown still
    // runs, finds old_cwd empty and changes nothing. The move into the folder has to come before
    // the drawing.
    void SetUp() override {
        std::string dir = fresh_dir("terminal_map");
        if (!copy_game_data(dir)) GTEST_SKIP() << "the shipped data is not built";
        char buf[4096];
        old_cwd = getcwd(buf, sizeof buf) ? buf : ".";
        ASSERT_EQ(chdir(dir.c_str()), 0);
        screen_reset(25);
        draw_date_header();
    }
    void TearDown() override {
        if (!old_cwd.empty()) {
            EXPECT_EQ(chdir(old_cwd.c_str()), 0);
        }
    }
    // The whole screen as the renderer writes it, onto a fresh terminal.
    FakeTerminal& shown_on_terminal() {
        static FakeTerminal t;
        static TermScreen shown;
        static char buf[1 << 16];
        t = FakeTerminal{};
        shown = TermScreen{};
        int n = terminal_render(screen, screen_plane(), &shown, buf, sizeof buf);
        EXPECT_LT(n, 20000) << "a full screen";
        t.feed(std::string(buf, static_cast<size_t>(n)));
        return t;
    }
};

struct ShownNumber {
    int number, col, row;
    bool reversed;
};

// The numbers the terminal shows on the right half: each run of digits, read as one number.
std::vector<ShownNumber> numbers_on(const FakeTerminal& t) {
    std::vector<ShownNumber> out;
    for (int row = 3; row < 25; ++row)
        for (int col = 42; col < SCREEN_COLS; ++col) {
            if (t.cells[row][col] < '0' || t.cells[row][col] > '9') continue;
            ShownNumber n{0, col, row, t.reversed[row][col]};
            for (; col < SCREEN_COLS && t.cells[row][col] >= '0' && t.cells[row][col] <= '9'; ++col)
                n.number = n.number * 10 + static_cast<int>(t.cells[row][col] - '0');
            out.push_back(n);
        }
    return out;
}

TEST_F(TerminalMap, EveryCountryNumberStandsAsTextBesideItsSeedReversedWhenMarked) {
    // Index 13 is country number 14, as numbers on the map count from 1.
    mark_country(country_pos[13].x, country_pos[13].y);
    const FakeTerminal& t = shown_on_terminal();
    std::vector<ShownNumber> shown = numbers_on(t);
    // One slot more than there are countries lets a number serve as its own index; slot 0 stays
    // unused.
    std::vector<int> seen(COUNTRY_COUNT + 1, 0);
    for (const ShownNumber& n : shown) {
        SCOPED_TRACE("number " + std::to_string(n.number) + " at column " + std::to_string(n.col) + ", row " +
                     std::to_string(n.row));
        ASSERT_GE(n.number, 1);
        ASSERT_LE(n.number, COUNTRY_COUNT) << "two numbers side by side read as one";
        ++seen[static_cast<size_t>(n.number)];
        // Near the country's seed, in text cells: a number that strayed into another country.
        const int c = n.number - 1, seed_col = (340 + country_pos[c].x) / 8, seed_row = (40 + country_pos[c].y) / 8;
        // The seed's map pixels were turned into cells above: an x of 20 gives (340 + 20) / 8 =
        // column 45. The distance is measured from the nearer end of the number and is 0 within
        // it, so 12 at columns 50 and 51 may have its seed at column 53 but not 54.
        const int last = n.col + (n.number >= 10 ? 1 : 0);
        EXPECT_LE(seed_col < n.col ? n.col - seed_col : seed_col > last ? seed_col - last : 0, 2);
        EXPECT_LE(std::abs(n.row - seed_row), 2);
        EXPECT_EQ(n.reversed, c == 13) << "only the marked country's number is reversed";
    }
    // Catches a number that is missing as well as one drawn twice.
    for (int n = 1; n <= COUNTRY_COUNT; ++n) EXPECT_EQ(seen[static_cast<size_t>(n)], 1) << "number " << n;
    // Around the numbers the map stays a braille picture.
    int braille = 0;
    for (int row = 5; row < 21; ++row)
        for (int col = 42; col < SCREEN_COLS; ++col) braille += t.cells[row][col] >= 0x2800 && t.cells[row][col] <= 0x28FF;
    EXPECT_GT(braille, 200);
}

TEST_F(TerminalMap, TheProgramsTextStaysOnTopAndTheNumbersGoWithTheMap) {
    // Copies, taken before anything is written or cleared, so the positions stay usable whatever
    // later calls do to map_numbers. Index 10 holds number 11 and index 4 holds number 5.
    const MapNumber eleven = map_numbers.at[10], five = map_numbers.at[4];
    write_at(eleven.col + 1, eleven.row, "#");  // over the second digit of 11
    write_at(five.col, five.row, "A");
    const FakeTerminal& t = shown_on_terminal();
    EXPECT_EQ(t.cells[eleven.row][eleven.col + 1], static_cast<uint32_t>('#'));
    EXPECT_NE(t.cells[eleven.row][eleven.col], static_cast<uint32_t>('1')) << "a number is shown whole or not at all";
    EXPECT_EQ(t.cells[five.row][five.col], static_cast<uint32_t>('A'));
    std::vector<ShownNumber> shown = numbers_on(t);
    // Both covered numbers are gone entirely; a leftover digit of 11 would be counted here as a
    // number of its own.
    EXPECT_EQ(shown.size(), static_cast<size_t>(COUNTRY_COUNT - 2));

    clear_text_area();  // the left half: the map stays
    EXPECT_EQ(numbers_on(shown_on_terminal()).size(), static_cast<size_t>(COUNTRY_COUNT - 2));
    // Clearing the right side takes the numbers away with the map. Drawing the header again brings
    // back the full count, including the two that text had covered, and clearing the plane removes
    // them once more.
    clear_side_panel();
    EXPECT_TRUE(numbers_on(shown_on_terminal()).empty());
    draw_date_header();
    EXPECT_EQ(numbers_on(shown_on_terminal()).size(), static_cast<size_t>(COUNTRY_COUNT));
    clear_plane();
    EXPECT_TRUE(numbers_on(shown_on_terminal()).empty());
}

}  // namespace
