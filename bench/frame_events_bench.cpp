// What a seat of an online game is sent: encoding the game's screen against what the seat
// was last sent, and decoding it on the seat's side, for the changes the game makes most (a
// line of text, a screen of text, a picture) and for the whole screen a seat gets on coming in.
// The counter `bytes` is the message's size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench/bench_world.h"
#include "frame/plane.h"
#include "frame/screen.h"
#include "frame/text_pixels.h"
#include "online/frame_events.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "ui/map_marks.h"

namespace {

std::unique_ptr<FrameView> sent, shown, before;
uint8_t buf[1 << 16];

// The date header, the map with a third of the countries marked, prices, and text on the left.
void typical_screen() {
    clear_plane();
    draw_date_header();
    for (int c = 0; c < COUNTRY_COUNT; c += 3) mark_country(country_pos[c].x, country_pos[c].y);
    for (int row = 3; row < 25; ++row) {
        set_cursor(0, row);
        con_printf("%2d 国  金 %3d 米 %3d 町 %3d 石高 %3d", row, row * 7, row * 11, row * 5, row * 13);
    }
    settle_text_pixels();
}

// One message of everything that differs from `sent` (cap large enough for a whole screen).
int encode(uint8_t flags) {
    FrameWriter w;
    frame_begin(w, buf, sizeof buf, *sent, screen, 1, 1, flags);
    frame_put_screen(w, screen, screen_plane());
    frame_put_marks(w, square_marks, map_numbers);
    return frame_end(w, false);
}

void start() {
    static bool opened = false;
    if (!opened) bench_open_world();
    opened = true;
    if (!sent) {
        sent = std::make_unique<FrameView>();
        shown = std::make_unique<FrameView>();
        before = std::make_unique<FrameView>();
    }
    frame_view_blank(*sent);
    frame_view_blank(*shown);
    typical_screen();
}

// A change, as the game makes it, from the typical screen: its message, its encoding time.
template <typename Change>
void measure_change(benchmark::State& state, Change change) {
    start();
    encode(FRAME_WHOLE);
    *before = *sent;
    change();
    settle_text_pixels();
    int bytes = 0;
    for (auto _ : state) {
        *sent = *before;
        bytes = encode(0);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = bytes;
    bench_restore_state();
}

void BM_FrameEncodeMessageLine(benchmark::State& state) {
    measure_change(state, [] {
        set_cursor(0, 24);
        con_printf("%s", "織田家の軍勢が美濃に攻め込みました。兵 1200 人");
    });
}
BENCHMARK(BM_FrameEncodeMessageLine)->Unit(benchmark::kMicrosecond);

void BM_FrameEncodeTextScreen(benchmark::State& state) {
    measure_change(state, [] {
        for (int row = 3; row < 25; ++row) {
            set_cursor(0, row);
            con_printf("%2d 町 %3d 石高 %3d 民忠 %3d 兵 %4d", row, row * 3, row * 17, row * 2, row * 40);
        }
    });
}
BENCHMARK(BM_FrameEncodeTextScreen)->Unit(benchmark::kMicrosecond);

void BM_FrameEncodeMapMarks(benchmark::State& state) {
    measure_change(state, [] {
        for (int c = 1; c < COUNTRY_COUNT; c += 3) mark_country(country_pos[c].x, country_pos[c].y);
    });
}
BENCHMARK(BM_FrameEncodeMapMarks)->Unit(benchmark::kMicrosecond);

void BM_FrameEncodeWhole(benchmark::State& state) {
    start();
    int bytes = 0;
    for (auto _ : state) {
        bytes = encode(FRAME_WHOLE);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_FrameEncodeWhole)->Unit(benchmark::kMicrosecond);

void BM_FrameDecodeWhole(benchmark::State& state) {
    start();
    int bytes = encode(FRAME_WHOLE);
    for (auto _ : state) benchmark::DoNotOptimize(frame_decode(buf, bytes, *shown, nullptr, nullptr));
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_FrameDecodeWhole)->Unit(benchmark::kMicrosecond);

}  // namespace
