// The client's decoder of frame events: any bytes a server (or anyone who reaches the seat's
// subject) might send. The input is a run of messages, each after its two-byte length. A
// message is taken whole or refused whole; and the picture the messages built, sent again
// as a whole screen, decodes to the same picture.
#include <cstring>
#include <memory>

#include "fuzz/fuzz_target.h"
#include "online/frame_events.h"

namespace {

// Allocated on the first input and reused: shown is the picture the messages build, before its
// copy from just ahead of each message, again the picture decoded from the resent message.
std::unique_ptr<FrameView> shown, before, again, sent;
std::unique_ptr<Screen> screen_copy;
uint8_t out[1 << 16];

void ignore_beep(void*, int, int) {}
void ignore_pause(void*, int) {}
void check_history(void*, const char* s, int len) {
    if (len < 1 || len > FRAME_HISTORY_BYTES || static_cast<int>(std::strlen(s)) > len)
        fuzz_fail("a history line outside its bounds");
}

// Compares field by field, so the frame number is left out, and cells count only in the rows in
// use.
bool same_picture(const FrameView& a, const FrameView& b) {
    if (a.rows != b.rows || a.cursor_col != b.cursor_col || a.cursor_row != b.cursor_row ||
        a.cursor_visible != b.cursor_visible)
        return false;
    for (int row = 0; row < a.rows; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col)
            if (a.cells[row][col].byte != b.cells[row][col].byte || a.cells[row][col].kind != b.cells[row][col].kind)
                return false;
    if (std::memcmp(a.plane, b.plane, sizeof a.plane) != 0 || std::memcmp(a.land_map, b.land_map, sizeof a.land_map) != 0)
        return false;
    if (std::memcmp(a.squares.at, b.squares.at, sizeof a.squares.at) != 0 || a.squares.shown != b.squares.shown ||
        a.squares.left != b.squares.left || a.squares.top != b.squares.top)
        return false;
    if (a.numbers.shown != b.numbers.shown || a.numbers.left != b.numbers.left ||
        std::memcmp(a.numbers.at, b.numbers.at, sizeof a.numbers.at) != 0)
        return false;
    if (a.land.count != b.land.count) return false;
    // Names are compared as strings, so bytes after the terminator make no difference.
    for (int i = 0; i < a.land.count; ++i)
        if (std::strcmp(a.land.country[i].name, b.land.country[i].name) != 0 ||
            std::strcmp(a.land.country[i].daimyo, b.land.country[i].daimyo) != 0 ||
            a.land.country[i].clan != b.land.country[i].clan || a.land.country[i].seed_y != b.land.country[i].seed_y)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!shown) {
        shown = std::make_unique<FrameView>();
        before = std::make_unique<FrameView>();
        again = std::make_unique<FrameView>();
        sent = std::make_unique<FrameView>();
        screen_copy = std::make_unique<Screen>();
    }
    // Each input starts from a blank picture and frame 0, so nothing the previous input drew
    // carries over.
    frame_view_blank(*shown);
    shown->frame = 0;
    FrameSink sink;
    sink.beep = ignore_beep;
    sink.pause = ignore_pause;
    sink.history = check_history;
    size_t at = 0;
    // A single byte left at the end cannot hold a length and is ignored.
    while (at + 2 <= size) {
        // The low byte comes first: 05 01 gives 0x0105, or 261.
        size_t n = static_cast<size_t>(data[at] | data[at + 1] << 8);
        at += 2;
        // A length that runs past the input is cut to what is left, so a truncated last message
        // still reaches the decoder.
        if (n > size - at) n = size - at;
        *before = *shown;
        FrameHeader h;
        FrameResult r = frame_decode(data + at, static_cast<int>(n), *shown, &h, &sink);
        // Compares the whole object, rows not in use included. After a refusal the loop goes on,
        // and the next message is applied to the same picture.
        if (r != FRAME_OK && std::memcmp(before.get(), shown.get(), sizeof(FrameView)) != 0)
            fuzz_fail("a refused message changed the picture");
        // The row count must hold here because same_picture later uses it as the bound for
        // indexing cells.
        if (r == FRAME_OK && (shown->rows < 25 || shown->rows > SCREEN_MAX_ROWS)) fuzz_fail("rows outside the screen");
        at += n;
    }
    // The picture as it stands, sent whole from a screen that holds it.
    Screen& s = *screen_copy;
    s.rows = shown->rows;
    s.cursor_col = shown->cursor_col;
    s.cursor_row = shown->cursor_row;
    s.cursor_visible = shown->cursor_visible;
    // Copies the whole cell array, not just the rows in use.
    std::memcpy(s.cells, shown->cells, sizeof s.cells);
    FrameWriter w;
    frame_begin(w, out, sizeof out, *sent, s, 0, 0, FRAME_WHOLE);
    // The parts are put in this order, and the first that does not fit stops the chain.
    if (!frame_put_screen(w, s, shown->plane) || !frame_put_marks(w, shown->squares, shown->numbers) ||
        !frame_put_land(w, shown->land) || !frame_put_land_map(w, shown->land_map))
        fuzz_fail("a whole picture did not fit 64 KB");
    int len = frame_end(w, false);
    // Decoding starts from a blank view, so whatever the whole message failed to carry shows up as
    // a difference from shown.
    frame_view_blank(*again);
    if (frame_decode(out, len, *again, nullptr, nullptr) != FRAME_OK) fuzz_fail("a whole picture sent did not parse");
    if (!same_picture(*shown, *again)) fuzz_fail("the picture sent again whole came out otherwise");
    return 0;
}
