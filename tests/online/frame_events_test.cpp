// The frame events: what the game's side encodes against what a seat was sent, the client's
// side decodes into the same picture, part by part, whatever the edits; and a message that
// does not parse changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "frame/sjis.h"
#include "online/frame_events.h"

namespace {

// The game's picture as a test edits it: a screen, its plane, its marks and the land.
struct Picture {
    // A test edits these fields directly. The text cells and the pixel plane are separate state,
    // so an edit can leave pixels that the text would not predict.
    Screen screen;
    PlaneRows plane;
    SquareMarks squares;
    MapNumbers numbers;
    FrameLand land;
    PlaneRows land_map;
};

// The screen's row count and cursor are not set here; a test that needs a given size sets it, as
// the random one does with 25 rows.
std::unique_ptr<Picture> blank_picture() {
    auto p = std::make_unique<Picture>();
    std::memset(p->screen.cells, 0, sizeof p->screen.cells);
    std::memset(p->plane, 0, sizeof p->plane);
    p->squares = SquareMarks{};
    std::memset(p->squares.at, 0, sizeof p->squares.at);
    p->numbers = MapNumbers{};
    std::memset(p->land.country, 0, sizeof p->land.country);
    std::memset(p->land_map, 0, sizeof p->land_map);
    return p;
}

// Writes Shift-JIS text at (col, row) and lights its glyphs, as the console does.
void write_text(Picture& p, int col, int row, const char* sjis) {
    screen_put_cells(p.screen, col, row, sjis);
    // A screen may have more rows than the plane covers. Such rows get cells only, since row * 8 +
    // y would run past the plane.
    if (row >= PLANE_ROWS) return;
    // The loop goes on to the end of the row, not of the text, so every glyph right of col is
    // drawn again from its cell and a fill or inversion over it is lost. Empty and broken cells
    // keep the pixels they have.
    for (int c = col; c < SCREEN_COLS; ++c) {
        const TextCell& t = p.screen.cells[row][c];
        uint8_t g[8];
        // Each half of a double-byte character needs both bytes to find its glyph: a lead looks
        // one cell right, a trail one cell left. Bytes 0x93 and 0xfa make the code 0x93fa from
        // either side, and the 0 or 1 picks the half.
        if (t.kind == CELL_SINGLE) sjis_glyph8(t.byte, 0, g);
        else if (t.kind == CELL_LEAD) sjis_glyph8(static_cast<uint16_t>(t.byte << 8 | p.screen.cells[row][c + 1].byte), 0, g);
        else if (t.kind == CELL_TRAIL) sjis_glyph8(static_cast<uint16_t>(p.screen.cells[row][c - 1].byte << 8 | t.byte), 1, g);
        else continue;
        for (int y = 0; y < 8; ++y) p.plane[row * 8 + y][c] = g[y];
    }
}

// A failed ASSERT leaves only this function, so a caller that must stop has to ask HasFatalFailure
// afterwards.
void expect_same(const Picture& p, const FrameView& v, const std::string& where) {
    ASSERT_EQ(v.rows, p.screen.rows) << where;
    ASSERT_EQ(v.cursor_col, p.screen.cursor_col) << where;
    ASSERT_EQ(v.cursor_row, p.screen.cursor_row) << where;
    ASSERT_EQ(v.cursor_visible, p.screen.cursor_visible) << where;
    // Cells below the last shown row are not compared. They count again once the screen grows, so
    // what was hidden must have arrived by then.
    for (int row = 0; row < p.screen.rows; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col) {
            ASSERT_EQ(v.cells[row][col].byte, p.screen.cells[row][col].byte) << where << " cell " << col << "," << row;
            ASSERT_EQ(v.cells[row][col].kind, p.screen.cells[row][col].kind) << where << " cell " << col << "," << row;
        }
    ASSERT_EQ(std::memcmp(v.plane, p.plane, sizeof(PlaneRows)), 0) << where << ": the plane differs";
    ASSERT_EQ(std::memcmp(v.land_map, p.land_map, sizeof(PlaneRows)), 0) << where << ": the land's map differs";
    ASSERT_EQ(v.squares.shown, p.squares.shown) << where;
    ASSERT_EQ(v.squares.left, p.squares.left) << where;
    ASSERT_EQ(v.squares.label_row[1], p.squares.label_row[1]) << where;
    // The index runs row by row, 16 squares to a row: square 20 is row 1, column 4. Only the three
    // fields named below are compared.
    for (int i = 0; i < MARK_SQUARES_W * MARK_SQUARES_H; ++i) {
        const SquareMark& a = v.squares.at[i / 16][i % 16];
        const SquareMark& b = p.squares.at[i / 16][i % 16];
        ASSERT_TRUE(a.terrain == b.terrain && a.side == b.side && a.inverted == b.inverted) << where << " square " << i;
    }
    ASSERT_EQ(v.numbers.shown, p.numbers.shown) << where;
    for (int i = 0; i < MAP_NUMBER_COUNT; ++i)
        ASSERT_TRUE(v.numbers.at[i].col == p.numbers.at[i].col && v.numbers.at[i].seed_y == p.numbers.at[i].seed_y)
            << where << " number " << i;
    // Only the first count countries are compared; whatever the view holds after them does not
    // matter.
    ASSERT_EQ(v.land.count, p.land.count) << where;
    for (int i = 0; i < p.land.count; ++i) {
        ASSERT_STREQ(v.land.country[i].name, p.land.country[i].name) << where;
        ASSERT_STREQ(v.land.country[i].daimyo, p.land.country[i].daimyo) << where;
        ASSERT_EQ(v.land.country[i].clan, p.land.country[i].clan) << where;
        ASSERT_EQ(v.land.country[i].number_row, p.land.country[i].number_row) << where;
    }
}

// Sends everything that differs as messages of at most cap bytes; returns them.
std::vector<std::vector<uint8_t>> send_changes(FrameView& sent, const Picture& p, int cap, uint8_t flags) {
    std::vector<std::vector<uint8_t>> out;
    std::vector<uint8_t> buf(static_cast<size_t>(cap));
    for (int part = 0;; ++part) {
        // Every part starts again from the full picture. What moves the loop forward is sent,
        // which records what earlier parts carried, so only the rest is written. FRAME_WHOLE goes
        // on the first part alone, and the later ones continue the picture it began.
        FrameWriter w;
        frame_begin(w, buf.data(), cap, sent, p.screen, 7, 2, part == 0 ? flags : flags & ~FRAME_WHOLE);
        // The first put that runs out of room returns false and the && skips the others, so the
        // screen is finished before the marks, the marks before the land, and the land's map comes
        // last.
        bool all = frame_put_screen(w, p.screen, p.plane) && frame_put_marks(w, p.squares, p.numbers) &&
                   frame_put_land(w, p.land) && frame_put_land_map(w, p.land_map);
        int n = frame_end(w, !all);
        EXPECT_LE(n, cap);
        // The message is copied out because the next part writes into the same buffer.
        out.emplace_back(buf.begin(), buf.begin() + n);
        if (all) return out;
        // EXPECT_LT only records the failure; the return after it is what ends a loop that makes
        // no progress.
        EXPECT_LT(part, 400) << "the parts never ended";
        if (part >= 400) return out;
    }
}

// Double-byte text, ASCII, blanks that overwrite, and single-byte kana. The trail byte 0x7b is
// also an ASCII code, so a byte alone does not tell its kind. random_edit picks with pick(5),
// which must match the length of this table.
const char* const TEXTS[] = {"\x93\xfa\x96\x7b", "Oda 12", "\x8d\x91 \x82\xa0\x82\xa2", "   ", "\xb1\xb2\xb3 kana"};

// One random edit of the kinds the game makes: text, fills and inversions over text, a broken
// half, the rows, the cursor, the battlefield's and the map's marks, the land.
void random_edit(Picture& p, std::mt19937& rng) {
    // Gives 0 to n - 1, so n must be above zero. The standard fixes the numbers mt19937 yields for
    // a seed, which a distribution object would not guarantee.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    switch (pick(9)) {
    case 0:
    case 1:
        write_text(p, pick(SCREEN_COLS), pick(p.screen.rows), TEXTS[pick(5)]);
        break;
    case 2: {  // a fill or an inversion over a box of the plane
        // Both corners belong to the box and stay inside the plane: with x1 at 70, pick(10) adds
        // at most 9 and x2 ends at 79. The cells are left alone, so the pixels stop matching the
        // text.
        int y1 = pick(PLANE_H), y2 = y1 + pick(PLANE_H - y1), x1 = pick(80), x2 = x1 + pick(80 - x1);
        uint8_t mode = static_cast<uint8_t>(pick(3));
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                p.plane[y][x] = mode == 0 ? 0xff : mode == 1 ? static_cast<uint8_t>(~p.plane[y][x]) : 0;
        break;
    }
    case 3: {  // a cleared window of text
        // The window may reach below the last row, hence the check in the loop. Columns need none:
        // 69 + 9 is 78. The pixels stay lit, and the edge can split a double-byte character.
        int row1 = pick(p.screen.rows), row2 = row1 + pick(3), col1 = pick(70), col2 = col1 + pick(10);
        for (int row = row1; row <= row2 && row < p.screen.rows; ++row)
            for (int col = col1; col <= col2; ++col) p.screen.cells[row][col] = TextCell{0, CELL_EMPTY};
        break;
    }
    case 4:
        p.screen.cells[pick(p.screen.rows)][pick(SCREEN_COLS)] = TextCell{0x88, CELL_BROKEN};
        break;
    case 5:
        p.screen.cursor_col = pick(SCREEN_COLS);
        p.screen.cursor_row = pick(p.screen.rows);
        p.screen.cursor_visible = pick(2) != 0;
        // One time in eight the height changes too, to between 25 and 60 rows. The cursor was
        // placed by the old height, so it may now lie below the last row.
        if (pick(8) == 0) p.screen.rows = 25 + pick(36);
        break;
    case 6:
        p.squares.shown = true;
        p.squares.left = 8 * pick(20);
        p.squares.label_row[1] = static_cast<int8_t>(pick(25));
        p.squares.at[pick(8)][pick(16)] = SquareMark{static_cast<int8_t>(pick(9)), static_cast<int8_t>(pick(3) - 1), 1, 0,
                                                     static_cast<uint8_t>(pick(2))};
        break;
    case 7: {
        int c = pick(MAP_NUMBER_COUNT);
        p.numbers.shown = true;
        p.numbers.at[c] = MapNumber{static_cast<int8_t>(pick(80)), static_cast<int8_t>(pick(25)), 0,
                                    static_cast<int16_t>(pick(200))};
        // Flips one byte at a random column in up to 12 successive lines, fewer near the bottom.
        // XOR with a nonzero value changes the byte each time.
        for (int y = pick(PLANE_H), n = 0; n < 12 && y < PLANE_H; ++n, ++y) p.land_map[y][pick(80)] ^= 0x5a;
        break;
    }
    default: {
        // The count can shrink and grow again; a country hidden meanwhile keeps its data and must
        // be right when it reappears.
        p.land.count = 1 + pick(MAP_NUMBER_COUNT);
        FrameLandCountry& c = p.land.country[pick(p.land.count)];
        std::snprintf(c.name, sizeof c.name, "%s", TEXTS[pick(5)]);
        std::snprintf(c.daimyo, sizeof c.daimyo, "daimyo %d", pick(100));
        c.clan = static_cast<int16_t>(pick(40) - 1);
        c.number_row = static_cast<int8_t>(pick(25));
        break;
    }
    }
}

TEST(FrameEvents, RandomEditsArriveTheSameInPartsOfAnySize) {
    for (int cap : {64, 300, FRAME_CHANGE_BYTES}) {
        // The seed is the cap, so a failing size can be run again with the same random numbers.
        std::mt19937 rng(static_cast<unsigned>(cap));
        auto game = blank_picture();
        game->screen.rows = 25;
        // The game's record of what the seat has, and the seat's own picture. Both start blank and
        // must advance together, message by message.
        auto sent = std::make_unique<FrameView>();
        auto shown = std::make_unique<FrameView>();
        frame_view_blank(*sent);
        frame_view_blank(*shown);
        for (int step = 0; step < 300; ++step) {
            int edits = 1 + static_cast<int>(rng() % 4);
            for (int e = 0; e < edits; ++e) random_edit(*game, rng);
            for (auto& m : send_changes(*sent, *game, cap, 0)) {
                FrameHeader h;
                ASSERT_EQ(frame_decode(m.data(), static_cast<int>(m.size()), *shown, &h, nullptr), FRAME_OK)
                    << "cap " << cap << " step " << step;
                EXPECT_EQ(h.at, 7u);
                EXPECT_EQ(h.awaited, 2);
            }
            expect_same(*game, *shown, "cap " + std::to_string(cap) + " step " + std::to_string(step));
            // Later steps build on this one, so going on after a difference would only repeat it.
            if (HasFatalFailure()) return;
        }
        // A seat that comes in now gets the same picture whole.
        auto late = std::make_unique<FrameView>();
        frame_view_blank(*late);
        // A change that does not follow the view's frame number is refused as a gap; a whole
        // picture has to be accepted over any number.
        late->frame = 12345;  // whatever it held before
        for (auto& m : send_changes(*sent, *game, cap, FRAME_WHOLE))
            ASSERT_EQ(frame_decode(m.data(), static_cast<int>(m.size()), *late, nullptr, nullptr), FRAME_OK);
        expect_same(*game, *late, "whole, cap " + std::to_string(cap));
    }
}

TEST(FrameEvents, TextChangesAreSmallBecauseTheirPixelsArePredicted) {
    auto game = blank_picture();
    auto sent = std::make_unique<FrameView>();
    frame_view_blank(*sent);
    // The text fills 52 cells. Their pixels would take 52 * 8 = 416 bytes, far over the limit
    // checked below, so the test fails if they are sent as well.
    write_text(*game, 0, 3, "\x93\xfa\x96\x7b\x82\xcc\x8d\x91 1560 spring: a line of forty-odd characters");
    auto parts = send_changes(*sent, *game, FRAME_CHANGE_BYTES, 0);
    ASSERT_EQ(parts.size(), 1u);
    // Header, one run of text (a byte a cell) and no plane record.
    EXPECT_LE(parts[0].size(), static_cast<size_t>(FRAME_HEADER_BYTES + 4 + 60));
}

struct Told {
    std::string log;
};

TEST(FrameEvents, EventsReachTheSinkInOrder) {
    auto game = blank_picture();
    auto sent = std::make_unique<FrameView>();
    auto shown = std::make_unique<FrameView>();
    frame_view_blank(*sent);
    frame_view_blank(*shown);
    uint8_t buf[512];
    FrameWriter w;
    frame_begin(w, buf, sizeof buf, *sent, game->screen, 0, 1, FRAME_YOUR_TURN);
    // The cut falls between the two bytes set below. Keeping the lead alone would leave half a
    // character, so the line must lose it too: 159 bytes arrive, one fewer than the limit.
    std::string long_line(170, 'x');
    long_line[FRAME_HISTORY_BYTES - 1] = '\x93';  // a double-byte character across the cut
    long_line[FRAME_HISTORY_BYTES] = '\xfa';
    ASSERT_TRUE(frame_put_history(w, "1560/1 Oda takes Owari"));
    ASSERT_TRUE(frame_put_beep(w, 1193, 3));
    ASSERT_TRUE(frame_put_pause(w, 40));
    ASSERT_TRUE(frame_put_history(w, long_line.c_str()));
    int n = frame_end(w, false);
    Told told;
    FrameSink sink;
    // The callbacks capture nothing; they reach the log through this pointer, which must outlive
    // the decoding.
    sink.user = &told;
    sink.beep = [](void* u, int d, int t) { static_cast<Told*>(u)->log += "beep " + std::to_string(d) + " " + std::to_string(t) + ";"; };
    sink.pause = [](void* u, int t) { static_cast<Told*>(u)->log += "pause " + std::to_string(t) + ";"; };
    sink.history = [](void* u, const char* s, int len) {
        static_cast<Told*>(u)->log += "history " + std::to_string(len) + " " + std::string(s, 4) + ";";
    };
    FrameHeader h;
    ASSERT_EQ(frame_decode(buf, n, *shown, &h, &sink), FRAME_OK);
    EXPECT_EQ(told.log, "history 22 1560;beep 1193 3;pause 40;history 159 xxxx;");
    EXPECT_EQ(h.flags & FRAME_YOUR_TURN, FRAME_YOUR_TURN);
    EXPECT_EQ(h.awaited, 1);
}

TEST(FrameEvents, ABadOrOutOfOrderMessageChangesNothing) {
    auto game = blank_picture();
    auto sent = std::make_unique<FrameView>();
    auto shown = std::make_unique<FrameView>();
    frame_view_blank(*sent);
    frame_view_blank(*shown);
    write_text(*game, 5, 5, "before");
    for (auto& m : send_changes(*sent, *game, FRAME_CHANGE_BYTES, 0))
        ASSERT_EQ(frame_decode(m.data(), static_cast<int>(m.size()), *shown, nullptr, nullptr), FRAME_OK);
    // The next change: a picture, text, marks, land and events in one message.
    write_text(*game, 0, 20, "\x8d\x91 after");
    for (int y = 40; y < 90; ++y) game->plane[y][10] = static_cast<uint8_t>(y);
    game->squares.shown = true;
    game->squares.at[3][4] = SquareMark{2, 1, 0, 1, 0};
    game->numbers.shown = true;
    game->land.count = 2;
    std::strcpy(game->land.country[1].name, "Owari");
    game->land_map[3][3] = 0x81;
    std::vector<uint8_t> buf(4096);
    FrameWriter w;
    frame_begin(w, buf.data(), 4096, *sent, game->screen, 1, 1, 0);
    ASSERT_TRUE(frame_put_screen(w, game->screen, game->plane) && frame_put_marks(w, game->squares, game->numbers) &&
                frame_put_land(w, game->land) && frame_put_land_map(w, game->land_map) && frame_put_beep(w, 9, 9) &&
                frame_put_history(w, "line"));
    // Both arguments are evaluated before the vector copies, so frame_end has completed the
    // message in buf by then.
    std::vector<uint8_t> good(buf.begin(), buf.begin() + frame_end(w, false));
    auto before = std::make_unique<FrameView>(*shown);
    int calls = 0;
    FrameSink sink;
    sink.user = &calls;
    sink.beep = [](void* u, int, int) { ++*static_cast<int*>(u); };
    sink.history = [](void* u, const char*, int) { ++*static_cast<int*>(u); };
    // The sink counts as well: a beep or history line told before the whole message has been
    // checked would show in calls.
    auto unchanged = [&] { return std::memcmp(before.get(), shown.get(), sizeof(FrameView)) == 0 && calls == 0; };
    // Every cut short of the whole message, and a byte too many.
    for (size_t len = 0; len < good.size(); ++len) {
        FrameResult r = frame_decode(good.data(), static_cast<int>(len), *shown, nullptr, &sink);
        // A cut that falls between two records is a shorter message that parses: skip those.
        if (r == FRAME_OK) {
            *shown = *before;
            // The view and the count go back to where they were, since the next cut carries the
            // same frame number and would otherwise be refused as a gap.
            calls = 0;
            continue;
        }
        ASSERT_EQ(r, FRAME_BAD) << "cut at " << len;
        ASSERT_TRUE(unchanged()) << "cut at " << len;
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0xee);
    struct Case {
        const char* what;
        std::vector<uint8_t> msg;
        FrameResult result;
    } cases[] = {
        {"a byte after the records", longer, FRAME_BAD},
        {"another magic", good, FRAME_BAD},
        {"rows past the screen", good, FRAME_BAD},
        {"a record of no known type", good, FRAME_BAD},
        {"a run of cells past the row's end", good, FRAME_BAD},
        {"a frame number skipped", good, FRAME_GAP},
        {"a frame number again", good, FRAME_GAP},
    };
    // The indexes below follow the order of the table above, so a new case belongs at its end.
    // Each one spoils a single byte of a good message.
    cases[1].msg[1] = 'X';
    // One more than the 60 rows that the random edits reach.
    cases[2].msg[14] = 61;
    cases[3].msg[FRAME_HEADER_BYTES] = 99;     // the first record's type
    // The run holds 8 cells, so from column 75 it would end at 82.
    cases[4].msg[FRAME_HEADER_BYTES + 2] = 75;  // the first record (text at row 20) starts at col 75
    cases[5].msg[4] += 1;
    cases[6].msg[4] -= 1;
    for (const Case& c : cases) {
        ASSERT_EQ(frame_decode(c.msg.data(), static_cast<int>(c.msg.size()), *shown, nullptr, &sink), c.result) << c.what;
        ASSERT_TRUE(unchanged()) << c.what;
    }
    // The untouched message must still be taken, which shows that none of the refused ones moved
    // the view's frame number on.
    ASSERT_EQ(frame_decode(good.data(), static_cast<int>(good.size()), *shown, nullptr, &sink), FRAME_OK);
    expect_same(*game, *shown, "after the bad ones");
    // One beep and one history line, both from the good message.
    EXPECT_EQ(calls, 2);
}

}  // namespace
