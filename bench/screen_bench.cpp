// Drawing the screen: the window host's software path and the strategic map's flood fill.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_world.h"
#include "tables/game_state.h"
#include "host/window_render.h"
#include "ui/console.h"
#include "ui/map_marks.h"
#include "frame/plane.h"
#include "frame/screen.h"
#include "frame/text_pixels.h"

namespace {

WindowFrame frame;
uint32_t pixels[SCREEN_COLS * 8 * WINDOW_MAX_SCALE / 2 * 25 * 16 * WINDOW_MAX_SCALE / 2];

// A screen as the game shows it most: the date header with the map and prices on the right,
// a country's lines of text on the left, every text row in use.
void typical_screen() {
    clear_plane();
    draw_date_header();
    for (int c = 0; c < COUNTRY_COUNT; c += 3) mark_country(country_pos[c].x, country_pos[c].y);
    for (int row = 3; row < 25; ++row) {
        set_cursor(0, row);
        con_printf("%2d 国  金 %3d 米 %3d 町 %3d 石高 %3d", row, row * 7, row * 11, row * 5, row * 13);
    }
    settle_text_pixels();  // as a host does before it draws
}

// Measures a full redraw of a 25-row screen into the window's 32-bit frame at scale k
// (the argument): every cell's glyph and plane pixels, as after a resize or the first show.
void BM_WindowFullRedraw(benchmark::State& state) {
    typical_screen();
    frame.pixels = pixels;
    frame.scale = static_cast<int>(state.range(0));
    frame.pitch = window_frame_width(frame.scale);
    frame.rows = 25;
    for (auto _ : state) {
        frame.valid = false;
        benchmark::DoNotOptimize(window_render(screen, screen_plane(), &frame, nullptr, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * window_frame_width(frame.scale) *
                            window_frame_height(25, frame.scale) * 4);
}
BENCHMARK(BM_WindowFullRedraw)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// Measures the redraw when nothing changed: the look of every cell compared with the cache.
void BM_WindowRedrawUnchanged(benchmark::State& state) {
    typical_screen();
    frame.pixels = pixels;
    frame.scale = 2;
    frame.pitch = window_frame_width(2);
    frame.rows = 25;
    frame.valid = false;
    window_render(screen, screen_plane(), &frame, nullptr, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(window_render(screen, screen_plane(), &frame, nullptr, nullptr));
}
BENCHMARK(BM_WindowRedrawUnchanged)->Unit(benchmark::kMicrosecond);

// The country whose region of the map is largest, found by filling each on a bare map.
int largest_country(const uint8_t (*bare)[PLANE_W / 8]) {
    int best = 0, best_pixels = -1;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        std::memcpy(screen_plane(), bare, sizeof(PlaneRows));
        mark_country(country_pos[c].x, country_pos[c].y);
        int lit = 0;
        for (int y = 0; y < PLANE_H; ++y)
            for (int x = 0; x < PLANE_W / 8; ++x)
                lit += __builtin_popcount(screen_plane()[y][x]) - __builtin_popcount(bare[y][x]);
        if (lit > best_pixels) {
            best_pixels = lit;
            best = c;
        }
    }
    return best;
}

// Measures the flood fill of the largest country's region on the bare strategic map (the
// map restored before each fill; the counter is the pixels it lights).
void BM_FloodFillLargestCountry(benchmark::State& state) {
    clear_plane();
    draw_date_header();
    static uint8_t bare[PLANE_H][PLANE_W / 8];
    std::memcpy(bare, screen_plane(), sizeof bare);
    int c = largest_country(bare);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(screen_plane(), bare, sizeof(PlaneRows));
        state.ResumeTiming();
        mark_country(country_pos[c].x, country_pos[c].y);
        benchmark::ClobberMemory();
    }
    int lit = 0;
    for (int y = 0; y < PLANE_H; ++y)
        for (int x = 0; x < PLANE_W / 8; ++x)
            lit += __builtin_popcount(screen_plane()[y][x]) - __builtin_popcount(bare[y][x]);
    state.counters["pixels"] = lit;
    state.counters["country"] = c + 1;
}
BENCHMARK(BM_FloodFillLargestCountry)->Unit(benchmark::kMicrosecond);

}  // namespace
