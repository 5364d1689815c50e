// The page host: the programs compiled for a web browser. The screen is drawn by the window
// host's renderer into a frame that the page puts on its canvas, keys come from the page's
// keyboard, input-method and touch-pad events, and the speaker is a WebAudio square wave.
// The page's script (host/web/page.js, the object Rediz) owns the canvas, the audio, the
// storage of the game folder and the queue of events; this file is what the programs see.
//
// Every wait goes through pump(), which sleeps in the browser (Asyncify) until an event
// arrives or the time is up, so that nothing runs while the game waits for the player.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/program_hooks.h"
#include "frame/named_keys.h"
#include "frame/map_numbers.h"
#include "frame/screen.h"
#include "frame/text_pixels.h"
#include "host/help_page.h"
#include "host/host.h"
#include "host/land_view.h"
#include "host/message_log.h"
#include "host/realtime.h"
#include "host/window_render.h"

// clang-format off
EM_ASYNC_JS(void, js_wait_event, (int timeout_ms), {
    await Rediz.waitEvent(timeout_ms);
});
// The next event of the page's queue: -1 none; 0x1000000 | key (scan * 256 + char) for a
// key; 0x2000000 | code point for a typed character.
EM_JS(int, js_take_event, (), {
    return Rediz.takeEvent();
});
EM_JS(void, js_present, (const uint32_t* pixels, int width, int height, int first_row, int last_row), {
    Rediz.present(HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height), width, height, first_row, last_row);
});
EM_JS(void, js_log, (const char* text), {
    RedizViews.log(UTF8ToString(text));
});
EM_JS(void, js_map_numbers, (const int8_t* table, int count), {
    RedizViews.mapNumbers(HEAP8.slice(table, table + count * 3));
});
EM_JS(void, js_tone, (int divisor), {
    Rediz.tone(divisor);
});
EM_JS(void, js_ended, (int status), {
    Rediz.ended(status);
});
// The file the program has just written goes to the browser's storage, alone: the program
// goes on once it is stored (or refused for a newer copy another tab wrote).
EM_ASYNC_JS(void, js_store_file, (const char* path), {
    await Rediz.storeFile(UTF8ToString(path));
});
EM_JS(void, js_month_begun, (), {
    Rediz.monthBegun();
});
EM_JS(void, js_line_entry, (int reading), {
    Rediz.lineEntry(reading);
});
EM_JS(void, js_last_screen, (int key), {
    Rediz.lastScreen(key === 32 ? "space" : key === 13 ? "enter" : "");
});
// clang-format on

namespace {

constexpr int SCALE = 2;  // the frame's pixels per plane pixel across; the page fits it to 4:3
constexpr int ROWS = 25;

uint32_t frame_pixels[SCREEN_COLS * 8 * SCALE * ROWS * 16 * SCALE];
WindowFrame frame;
uint32_t shown_version = 0;
bool land_drawn = false;  // the frame shows the land view's colours
uint32_t log_version = 0;
bool log_sent = false;
// The page's message panel: the newest lines of the history.
constexpr int LOG_LINES = 40;
char log_text[LOG_LINES * (SCREEN_COLS * 4 + 1) + 1];

void send_log() {
    if (log_sent && log_version == message_log_version()) return;
    log_version = message_log_version();
    log_sent = true;
    message_log_utf8(LOG_LINES, log_text, sizeof log_text);
    js_log(log_text);
}

// The map's country numbers the page writes over a canvas shown too small for the map's own
// digits: for each country its first digit's cell and whether it is marked (col -1: not
// shown). A number stands only where every cell of it holds no text of the program's, as the
// terminal writes them, and is marked when the fill lit its country's seed.
int8_t numbers_sent[MAP_NUMBER_COUNT * 3];
bool numbers_known = false;

// A blank, a full-width blank or a cell never written: only the plane's pixels show there.
bool cell_holds_no_text(int col, int row) {
    if (col < 0 || col >= SCREEN_COLS) return false;
    const TextCell& c = screen.cells[row][col];
    switch (c.kind) {
    case CELL_SINGLE: return c.byte == ' ' || c.byte == 0;
    case CELL_LEAD: return c.byte == 0x81 && col + 1 < SCREEN_COLS && screen.cells[row][col + 1].byte == 0x40;
    case CELL_TRAIL: return col > 0 && screen.cells[row][col - 1].byte == 0x81 && c.byte == 0x40;
    default: return true;
    }
}

void send_map_numbers(const PlaneRows& plane) {
    int8_t table[MAP_NUMBER_COUNT * 3];
    for (int c = 0; c < MAP_NUMBER_COUNT; ++c) {
        const MapNumber& m = map_numbers.at[c];
        bool shown = map_numbers.shown && m.col >= 0 && m.row >= 0 && m.row < screen.rows;
        for (int k = 0; shown && k < map_number_width(c); ++k) shown = cell_holds_no_text(m.col + k, m.row);
        const bool marked = shown && m.seed_x >= 0 && m.seed_x < PLANE_W && m.seed_y >= 0 && m.seed_y < PLANE_H &&
                            ((plane[m.seed_y][m.seed_x >> 3] >> (7 - (m.seed_x & 7))) & 1);
        table[c * 3] = shown ? m.col : static_cast<int8_t>(-1);
        table[c * 3 + 1] = shown ? m.row : static_cast<int8_t>(-1);
        table[c * 3 + 2] = marked ? 1 : 0;
    }
    if (numbers_known && std::memcmp(table, numbers_sent, sizeof table) == 0) return;
    std::memcpy(numbers_sent, table, sizeof table);
    numbers_known = true;
    js_map_numbers(numbers_sent, MAP_NUMBER_COUNT);
}

void take_events() {
    for (int e; (e = js_take_event()) >= 0;) {
        if (e >> 24 == 1) realtime_push_key(static_cast<uint16_t>(e & 0xFFFF));
        else if (e >> 24 == 2) realtime_push_typed(static_cast<uint32_t>(e & 0xFFFFFF));
    }
}

void present() {
    send_log();
    if (land_colours.shown != land_drawn) {  // the colours come or go: every cell again
        frame.valid = false;
        land_drawn = land_colours.shown;
    }
    if (screen.version == shown_version && frame.valid) return;
    int first = -1, last = -1;
    const PlaneRows& plane = screen_plane();
    window_render(screen, plane, &frame, &first, &last);
    if (land_drawn) {
        window_paint_land(&frame);
        first = 0;
        last = ROWS - 1;
    }
    shown_version = screen.version;
    if (first >= 0) js_present(frame_pixels, frame.pitch, ROWS * 16 * SCALE, first, last);
    send_map_numbers(plane);
}

void pump(int timeout_ms) {
    take_events();
    present();
    js_wait_event(timeout_ms < 0 ? -1 : timeout_ms);
    take_events();
}

void tone(int divisor) { js_tone(divisor); }

void close(int status) {
    js_tone(0);
    // Nothing waits for a key any more: the last screen stands without the cursor.
    screen.cursor_visible = false;
    frame.valid = false;
    present();
    js_ended(status);
}

const RealtimeDevice device = {pump, present, tone, close};

void written(const char* path) { js_store_file(path); }

void month_begun() { js_month_begun(); }

void line_entry(bool reading) { js_line_entry(reading ? 1 : 0); }

void last_screen(int key) { js_last_screen(key); }

}  // namespace

bool web_host_open(const HostOptions& options) {
    frame.pixels = frame_pixels;
    frame.pitch = window_frame_width(SCALE);
    frame.scale = SCALE;
    frame.rows = ROWS;
    frame.valid = false;
    host_register_backend(realtime_backend(&device, options.seed));
    hooks.file_written = written;
    hooks.month_begun = month_begun;
    hooks.line_entry = line_entry;
    hooks.last_screen = last_screen;
    present();
    return true;
}

// The page's test interface (window.rediz in page.js) reads the screen through these.
extern "C" {

// The text rows as the headless host's --dump writes them: UTF-8, trailing blanks dropped.
EMSCRIPTEN_KEEPALIVE const char* web_screen_text() {
    static char text[SCREEN_MAX_ROWS * (SCREEN_COLS * 4 + 1) + 1];
    int used = 0;
    for (int row = 0; row < screen.rows; ++row) {
        used += screen_row_utf8(row, text + used, SCREEN_COLS * 4 + 1);
        text[used++] = '\n';
    }
    text[used] = 0;
    return text;
}

// The plane, one byte a pixel (1 lit), PLANE_W x PLANE_H.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_plane_pixels() {
    static uint8_t pixels[PLANE_W * PLANE_H];
    const PlaneRows& plane = screen_plane();
    for (int y = 0; y < PLANE_H; ++y)
        for (int x = 0; x < PLANE_W; ++x) pixels[y * PLANE_W + x] = (plane[y][x >> 3] >> (7 - (x & 7))) & 1;
    return pixels;
}

// The named keys the page maps from its key events: "KeyboardEvent.key scan character", a
// line each, from the programs' one key table.
EMSCRIPTEN_KEEPALIVE const char* web_named_keys() {
    static char text[NAMED_KEY_COUNT * 24 + 1];
    int used = 0;
    for (const NamedKey& k : named_keys)
        if (k.dom_key)
            used += std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "%s %d %d\n", k.dom_key, k.scan,
                                  k.character);
    return text;
}

// 1 while the prompt waiting takes a typed number (then confirmed): the page's tap on a
// country of the map types its number only there, never at a menu that a digit answers.
EMSCRIPTEN_KEEPALIVE int web_number_prompt() { return help_keys() == HELP_KEYS_NUMBER ? 1 : 0; }

}  // extern "C"
