#include "host/seat_screen.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "frame/map_numbers.h"
#include "frame/screen.h"
#include "frame/square_marks.h"
#include "frame/text_history.h"
#include "frame/text_pixels.h"
#include "host/host.h"
#include "host/land_frame.h"
#include "host/land_view.h"

namespace {

SeatOptions options;
std::unique_ptr<FrameView> view;  // what this seat was shown, as the messages built it
bool has_picture = false;
FrameHeader last;        // the header of the last message taken
bool key_sent = false;   // for the question of `last.at`
uint32_t key_sent_at = 0;
bool was_my_turn = false;

// Two rising notes: the game turns to this seat after another seat's turn.
constexpr int YOUR_TURN_NOTES[][2] = {{1193182 / 660, 2}, {1193182 / 990, 3}};

// The picture as it stands goes onto the screen the host shows.
void show() {
    forget_stale_text();
    screen.rows = view->rows;
    screen.cursor_col = view->cursor_col;
    screen.cursor_row = view->cursor_row;
    screen.cursor_visible = view->cursor_visible;
    std::memcpy(screen.cells, view->cells, sizeof screen.cells);
    std::memcpy(screen_plane(), view->plane, sizeof(PlaneRows));
    square_marks = view->squares;
    map_numbers = view->numbers;
    screen_touch();
}

// The land view's source: the bare map as the game drew it and its public facts.
bool land_from_view(LandFacts* facts) {
    std::memcpy(screen_plane(), view->land_map, sizeof(PlaneRows));
    land_facts_from_frame(view->land, facts);
    return facts->count > 0;
}

void on_beep(void*, int divisor, int ticks) {
    show();
    if (options.sound) host_beep(divisor, ticks);
    else host_wait_ticks(ticks);
}

void on_pause(void*, int ticks) {
    show();
    host_wait_ticks(static_cast<int>(static_cast<int64_t>(ticks) * options.pause_percent / 100));
}

void on_history(void*, const char* sjis, int) { history_add_text(sjis); }

}  // namespace

void seat_screen_start(const SeatOptions& o) {
    options = o;
    if (!view) view = std::make_unique<FrameView>();
    frame_view_blank(*view);
    view->frame = 0;
    has_picture = false;
    last = FrameHeader{};
    key_sent = false;
    was_my_turn = false;
    history_set_date(nullptr);  // the lines come with the game's date on them
    land_view_offer(nullptr);
}

SeatTook seat_screen_take(const uint8_t* msg, int len) {
    FrameSink sink;
    sink.beep = on_beep;
    sink.pause = on_pause;
    sink.history = on_history;
    FrameHeader h;
    FrameResult r = frame_decode(msg, len, *view, &h, &sink);
    if (r == FRAME_BAD) return SEAT_REFUSED;
    if (r == FRAME_GAP) return SEAT_ASK_WHOLE;
    if (!has_picture && !(h.flags & FRAME_WHOLE)) return SEAT_ASK_WHOLE;
    has_picture = true;
    last = h;
    if (key_sent && h.at != key_sent_at) key_sent = false;
    if (view->land.count > 0) land_view_offer(land_from_view);
    if (h.flags & FRAME_MORE) return SEAT_PART;
    show();
    host_present();
    char what[80];
    std::snprintf(what, sizeof what, "== frame %u at %u: %s", h.frame, h.at,
                  (h.flags & FRAME_YOUR_TURN) ? "your turn" : (h.flags & FRAME_WAITING) ? "waiting" : "watching");
    host_trace_screen(what);
    bool my_turn = (h.flags & FRAME_YOUR_TURN) != 0;
    if (my_turn && !was_my_turn && options.sound)
        for (const auto& note : YOUR_TURN_NOTES) host_beep(note[0], note[1]);
    was_my_turn = my_turn;
    return SEAT_SHOWN;
}

uint32_t seat_screen_frame() { return view ? view->frame : 0; }
uint32_t seat_screen_at() { return last.at; }
bool seat_screen_has_picture() { return has_picture; }
bool seat_screen_your_turn() { return has_picture && (last.flags & FRAME_YOUR_TURN) && !(last.flags & FRAME_MORE); }
bool seat_screen_key_wanted() { return seat_screen_your_turn() && !key_sent; }
void seat_screen_key_sent() {
    key_sent = true;
    key_sent_at = last.at;
}
int seat_screen_awaited() { return last.awaited; }
