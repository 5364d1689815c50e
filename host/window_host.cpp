// The window host: the screen in an SDL window with the proportions of a 4:3 monitor (a
// plane pixel 2.4 times as tall as wide), the text in the 16-row glyphs, the keyboard
// turned into PC key codes, the speaker as a square wave.
#include <SDL.h>
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/plain_output.h"
#include "files/safe_read.h"
#include "files/safe_write.h"
#include "text/text.h"
#include "host/host.h"
#include "host/realtime.h"
#include "host/key_script.h"
#include "host/land_view.h"
#include "host/message_log.h"
#include "host/speaker.h"
#include "host/view_texts.h"
#include "host/window_keys.h"
#include "host/window_render.h"
#include "frame/screen.h"
#include "frame/sjis.h"
#include "frame/text_pixels.h"

namespace {

constexpr double PIXEL_ASPECT = 2.4;  // height of a plane pixel over its width on the monitor

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
uint32_t* frame_pixels = nullptr;
WindowFrame frame;
int text_rows = 25;
uint32_t shown_version = 0;
bool need_upload = true;   // the texture lags behind the frame
bool need_present = true;  // the window lost its picture (expose, resize)
bool land_drawn = false;   // the frame shows the land view's colours
bool fullscreen = false;
// A key handled at its key-down also comes as text input (keypad digits, space): this
// text is then swallowed once.
char swallow_text = 0;
const char* dump_path = nullptr;  // test aid: the frame is written here at the first wait
// Test aid for screenshots: keys from a script, each given when the program waits for one,
// so that the frame is dumped at the screen the script leads to.
uint16_t* scripted_keys = nullptr;
int scripted_count = 0, scripted_next = 0;
// Whether the program has ever waited for the player's key, and whether the player closed
// the window: together with the exit status they tell an end on a message from a quit.
bool waited_for_player = false;
bool closed_by_player = false;
bool frame_dump_run = false;  // a test run that dumps the frame never waits for a key
bool drawn_nowhere = false;   // SDL_VIDEODRIVER chose a driver without a display
// The window's size and place before full screen, given back when it ends.
int windowed_x = 0, windowed_y = 0, windowed_w = 0, windowed_h = 0;
int fullscreen_toggles_for_test = 0;  // test aid: full screen on and off before the dump
int strip_toggles_for_test = 0;       // test aid: F3 before the dump
const char* window_size_file = nullptr;  // test aid: the window's size is written there at the dump

// The live message log in a strip under the screen (F3 hides and shows it).
constexpr uint32_t STRIP_INK = 0xFFB4B4A8u;
constexpr uint32_t STRIP_PAPER = 0xFF101418u;
bool strip_on = true;
SDL_Texture* strip_texture = nullptr;
uint32_t* strip_pixels = nullptr;
WindowFrame strip_frame;
Screen strip_screen;
uint32_t strip_version = 0;

int strip_rows() { return strip_on ? MESSAGE_LOG_WINDOW_ROWS : 0; }

// The height of the window's picture for a width of one plane: the screen and the strip.
double picture_height() { return (text_rows + strip_rows()) * 8 * PIXEL_ASPECT; }

// Where the picture (the screen, and the strip under it) goes in the window's drawable,
// letterboxed.
SDL_Rect whole_rect() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    double want_h = picture_height();
    double fit = static_cast<double>(ow) / PLANE_W;
    if (want_h * fit > oh) fit = oh / want_h;
    SDL_Rect r;
    r.w = static_cast<int>(std::lround(PLANE_W * fit));
    r.h = static_cast<int>(std::lround(want_h * fit));
    if (r.w < 1) r.w = 1;
    if (r.h < 1) r.h = 1;
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
}

// The screen's part of it, and the strip's.
SDL_Rect picture_rect() {
    SDL_Rect r = whole_rect();
    if (!strip_on) return r;
    r.h = static_cast<int>(std::lround(r.h * static_cast<double>(text_rows) / (text_rows + strip_rows())));
    return r;
}
SDL_Rect strip_rect() {
    SDL_Rect whole = whole_rect(), top = picture_rect();
    return SDL_Rect{whole.x, top.y + top.h, whole.w, whole.h - top.h};
}

// A streaming texture and its pixels for a frame of `rows` text rows at `scale`, put in place
// of the old ones; false, the old ones kept, when either cannot be had.
bool replace_frame(int scale, int rows, SDL_Texture*& texture_of, uint32_t*& pixels_of, WindowFrame& f) {
    int w = window_frame_width(scale), h = window_frame_height(rows, scale);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    uint32_t* pixels = t ? static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * w * h)) : nullptr;
    if (!pixels) {
        if (t) SDL_DestroyTexture(t);
        return false;
    }
    if (texture_of) SDL_DestroyTexture(texture_of);
    std::free(pixels_of);
    texture_of = t;
    pixels_of = pixels;
    f.pixels = pixels;
    f.pitch = w;
    f.scale = scale;
    f.rows = rows;
    f.valid = false;
    return true;
}

// The strip's frame at the screen's scale, brought up to date with the history.
void draw_strip() {
    if (!strip_on) return;
    int k = frame.scale;
    if (!strip_texture || strip_frame.scale != k) {
        if (!replace_frame(k, MESSAGE_LOG_WINDOW_ROWS, strip_texture, strip_pixels, strip_frame))
            return;  // the old strip, or none
    }
    if (strip_frame.valid && strip_version == message_log_version()) return;
    strip_version = message_log_version();
    message_log_fill(&strip_screen, MESSAGE_LOG_WINDOW_ROWS, tr(T_LOG_HEADING_WINDOW));
    window_render_text(strip_screen, &strip_frame, STRIP_INK, STRIP_PAPER);
    SDL_UpdateTexture(strip_texture, nullptr, strip_pixels, strip_frame.pitch * static_cast<int>(sizeof(uint32_t)));
    need_present = true;
}

void copy_strip() {
    if (!strip_on || !strip_texture) return;
    SDL_Rect dst = strip_rect();
    SDL_RenderCopy(renderer, strip_texture, nullptr, &dst);
    SDL_SetRenderDrawColor(renderer, 0x60, 0x60, 0x58, 255);
    SDL_RenderDrawLine(renderer, dst.x, dst.y, dst.x + dst.w - 1, dst.y);
}

// The integer scale of the frame for the window's present size: the frame is drawn at the
// nearest whole multiple and the last stretch is left to the renderer's filtering.
int scale_for_window() {
    SDL_Rect r = picture_rect();
    int k = static_cast<int>(std::lround(static_cast<double>(r.w) / PLANE_W));
    if (k < 1) k = 1;
    if (k > WINDOW_MAX_SCALE) k = WINDOW_MAX_SCALE;
    return k;
}

bool make_frame(int scale) {
    if (texture && frame.scale == scale && frame_pixels) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Keep the old frame when a bigger one cannot be had.
    if (!replace_frame(scale, text_rows, texture, frame_pixels, frame)) return texture != nullptr;
    need_upload = true;
    return true;
}

void upload(int first_row, int last_row) {
    int k = frame.scale;
    SDL_Rect band{0, first_row * 16 * k, frame.pitch, (last_row - first_row + 1) * 16 * k};
    SDL_UpdateTexture(texture, &band, frame_pixels + static_cast<long>(band.y) * frame.pitch,
                      frame.pitch * static_cast<int>(sizeof(uint32_t)));
}

// Brings the frame up to date with the screen and shows it.
void redraw(bool force) {
    if (!renderer) return;
    make_frame(scale_for_window());
    if (land_colours.shown != land_drawn) {  // the colours come or go: every cell again
        frame.valid = false;
        need_upload = true;
        land_drawn = land_colours.shown;
    }
    bool changed = screen.version != shown_version || !frame.valid;
    if (changed || force) {
        int lo = -1, hi = -1;
        window_render(screen, screen_plane(), &frame, &lo, &hi);
        if (land_drawn) {
            window_paint_land(&frame);
            need_upload = true;
        }
        shown_version = screen.version;
        if (need_upload) upload(0, text_rows - 1);
        else if (lo >= 0) upload(lo, hi);
        need_upload = false;
        draw_strip();
        if (lo < 0 && !need_present && !force) return;
    } else {
        draw_strip();
        if (!need_present) return;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect dst = picture_rect();
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    copy_strip();
    SDL_RenderPresent(renderer);
    need_present = false;
}

void write_frame_ppm(const char* path) {
    PlainOutput out;
    if (open_plain_output(path, false, &out) != READ_OK) {
        std::fprintf(stderr, "cannot write '%s'\n", path);
        return;
    }
    FILE* f = out.file;
    int w = frame.pitch, h = window_frame_height(text_rows, frame.scale);
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
        uint32_t p = frame_pixels[i];
        unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    if (!close_plain_output(&out)) std::fprintf(stderr, "cannot write '%s'\n", path);
}

// What the window shows, in a new surface (the caller frees it); nullptr when it could not
// be read.
// with_strip: the strip under the screen too.
SDL_Surface* capture_window(bool with_strip = false) {
    SDL_Rect dst = picture_rect();
    SDL_Rect area = with_strip ? whole_rect() : dst;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return nullptr;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    copy_strip();
    bool ok = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    SDL_RenderPresent(renderer);
    if (ok) return shot;
    SDL_FreeSurface(shot);
    return nullptr;
}

// Saves what the window shows as a BMP file; returns false when it could not.
bool save_window_picture(const char* path) {
    SDL_Surface* shot = capture_window(true);
    if (!shot) return false;
    bool ok = SDL_SaveBMP(shot, path) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

// The BMP file of a surface, made in memory (the caller frees bytes); false when it could not.
bool bmp_bytes(SDL_Surface* shot, unsigned char** bytes, size_t* size) {
    size_t cap = static_cast<size_t>(shot->h) * static_cast<size_t>(shot->pitch) + 1024;
    *bytes = static_cast<unsigned char*>(std::malloc(cap));
    SDL_RWops* rw = *bytes ? SDL_RWFromMem(*bytes, static_cast<int>(cap)) : nullptr;
    bool ok = rw && SDL_SaveBMP_RW(shot, rw, 1) == 0;
    if (ok) {  // the file's size stands in its header
        const unsigned char* b = *bytes;
        *size = static_cast<size_t>(b[2]) | static_cast<size_t>(b[3]) << 8 | static_cast<size_t>(b[4]) << 16 |
                static_cast<size_t>(b[5]) << 24;
        ok = *size > 0 && *size <= cap;
    }
    if (!ok) {
        std::free(*bytes);
        *bytes = nullptr;
    }
    return ok;
}

// The screenshot takes the first free name: a name is free only when nothing is there at all,
// so that no file or link left at a name (even one that leads nowhere) is written through.
void take_screenshot() {
    SDL_Surface* shot = capture_window();
    unsigned char* bmp = nullptr;
    size_t size = 0;
    bool made = shot && bmp_bytes(shot, &bmp, &size);
    if (shot) SDL_FreeSurface(shot);
    if (!made) {
        std::fprintf(stderr, "cannot save a screenshot: %s\n", SDL_GetError());
        return;
    }
    const WriteChunk chunk = {bmp, size};
    char name[64];
    int error = 0;
    int16_t result = write_numbered_file("screenshot-%03d.bmp", 1, 999, &chunk, 1, name, sizeof name, &error);
    std::free(bmp);
    if (result == NEW_FILE_WRITTEN) std::fprintf(stderr, "screenshot saved as %s\n", name);
    else if (result == NEW_FILE_FAILED) std::fprintf(stderr, "cannot save the screenshot %s: %s\n", name, std::strerror(error));
    else std::fprintf(stderr, "cannot save a screenshot: screenshot-001.bmp to -999.bmp all exist\n");
}

// Full screen on and off; off gives the window back its size and place from before.
void toggle_fullscreen() {
    fullscreen = !fullscreen;
    if (fullscreen) {
        SDL_GetWindowPosition(window, &windowed_x, &windowed_y);
        SDL_GetWindowSize(window, &windowed_w, &windowed_h);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        if (windowed_w > 0 && windowed_h > 0) {
            SDL_SetWindowSize(window, windowed_w, windowed_h);
            SDL_SetWindowPosition(window, windowed_x, windowed_y);
        }
    }
    need_present = true;
}

// The strip shown or hidden; a window of its own size grows or shrinks by it, so that the
// screen keeps its size.
void toggle_strip() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    double before = picture_height();
    strip_on = !strip_on;
    strip_frame.valid = false;
    bool sized_by_player = (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0;
    if (!sized_by_player && h > 0)
        SDL_SetWindowSize(window, w, static_cast<int>(std::lround(h * picture_height() / before)));
    need_present = true;
    redraw(true);
}

void key_down(const SDL_KeyboardEvent& e) {
    WindowKey k = window_key_for(e.keysym.sym, e.keysym.mod);
    swallow_text = k.swallow_text;
    switch (k.action) {
    case WKEY_PUSH: realtime_push_key(k.key); break;
    case WKEY_FULLSCREEN:
        if (e.repeat) break;
        toggle_fullscreen();
        break;
    case WKEY_MESSAGE_STRIP:
        if (e.repeat) break;
        toggle_strip();
        break;
    case WKEY_SCREENSHOT:
        if (!e.repeat) take_screenshot();
        break;
    default: break;
    }
}

void text_input(const char* text) {
    int n = static_cast<int>(std::strlen(text));
    if (swallow_text && n == 1 && text[0] == swallow_text) {
        swallow_text = 0;
        return;
    }
    swallow_text = 0;
    for (int i = 0; i < n;) {
        uint32_t cp = 0;
        int len = utf8_decode(text + i, n - i, &cp);
        if (len <= 0) {
            ++i;
            continue;
        }
        i += len;
        realtime_push_typed(cp);
    }
}

void closed_by_the_player() {
    closed_by_player = true;
    host_request_quit();
}

void handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: closed_by_the_player(); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            need_present = true;
            break;
        case SDL_WINDOWEVENT_CLOSE: closed_by_the_player(); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN: key_down(e.key); break;
    case SDL_TEXTINPUT: text_input(e.text.text); break;
    default: break;
    }
}

// Handles what the window system has sent until it has been quiet for a moment (a test's
// full-screen change is answered by a few events).
void settle_window_events() {
    SDL_Event e;
    for (int quiet = 0; quiet < 5; ++quiet)
        while (SDL_WaitEventTimeout(&e, 20)) {
            handle(e);
            quiet = 0;
        }
}

void window_pump(int timeout_ms) {
    if (timeout_ms < 0) waited_for_player = true;
    if (timeout_ms < 0 && scripted_next < scripted_count) {
        realtime_push_key(scripted_keys[scripted_next++]);
        if (need_present) redraw(false);
        return;
    }
    if (dump_path && timeout_ms < 0) {
        // The program waits for the player: its screen is complete.
        for (; fullscreen_toggles_for_test > 0; --fullscreen_toggles_for_test) {
            toggle_fullscreen();
            settle_window_events();
        }
        for (; strip_toggles_for_test > 0; --strip_toggles_for_test) {
            toggle_strip();
            settle_window_events();
        }
        redraw(true);
        const char* path = dump_path;
        dump_path = nullptr;
        if (window_size_file) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            if (FILE* f = std::fopen(window_size_file, "w")) {
                std::fprintf(f, "%d %d\n", w, h);
                std::fclose(f);
            }
        }
        size_t n = std::strlen(path);
        if (n > 4 && std::strcmp(path + n - 4, ".bmp") == 0) save_window_picture(path);
        else write_frame_ppm(path);
        host_exit(0);
    }
    SDL_Event e;
    bool got = timeout_ms < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, timeout_ms) != 0;
    while (got) {
        handle(e);
        got = SDL_PollEvent(&e) != 0;
    }
    if (need_present) redraw(false);
}

void window_present() { redraw(false); }

void window_tone(int divisor) { speaker_tone(divisor); }

bool screen_has_text() {
    char text[400];
    for (int row = 0; row < screen.rows; ++row)
        if (screen_row_utf8(row, text, sizeof text) > 0) return true;
    return false;
}

// A program that ends on a message leaves it to be read: it ends with a failure status, or
// before it ever waited for the player (a start-up stopped by a missing or broken file).
// The player's own quit, or closing the window, leaves nothing to wait for.
bool ends_on_message(int status) {
    return !closed_by_player && !frame_dump_run && !drawn_nowhere && (status != 0 || !waited_for_player) && screen_has_text();
}

// Keeps the window, with the last screen, until a key or a close.
void wait_for_key_or_close() {
    char title[96];
    sjis_to_utf8(tr(T_WINDOW_TITLE_KEY_CLOSES), title, sizeof title);
    SDL_SetWindowTitle(window, title);
    redraw(true);
    for (;;) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) return;
        if (e.type == SDL_QUIT) return;
        if (e.type == SDL_KEYDOWN && !e.key.repeat) return;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
            need_present = true;
            redraw(false);
        }
    }
}

void release_window() {
    speaker_close();
    if (texture) SDL_DestroyTexture(texture);
    if (strip_texture) SDL_DestroyTexture(strip_texture);
    strip_texture = nullptr;
    std::free(strip_pixels);
    strip_pixels = nullptr;
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    std::free(frame_pixels);
    frame_pixels = nullptr;
    SDL_Quit();
}

void window_close(int status) {
    if (window && renderer && ends_on_message(status)) wait_for_key_or_close();
    release_window();
}

void load_scripted_keys(const char* path) {
    static uint16_t keys[4096];
    static char text[16384];
    size_t n = 0;
    if (read_file_bytes(path, text, sizeof text, &n) != READ_OK) return;
    int bad_line = 0;
    int count = parse_key_script(text, static_cast<int>(n), keys, 4096, &bad_line);
    if (count < 0) {
        std::fprintf(stderr, "%s:%d: malformed key script\n", path, bad_line);
        return;
    }
    scripted_keys = keys;
    scripted_count = count;
}

const RealtimeDevice window_device = {window_pump, window_present, window_tone, window_close};

// The first window size: the largest whole multiple of 640 x (rows x 19.2) that fits the
// desktop; where not even twice that fits, the biggest picture of those proportions that does.
void initial_size(int* w, int* h) {
    double base_h = picture_height();
    SDL_Rect usable{0, 0, 1280, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 1280, 960};
    double room_w = usable.w * 0.9, room_h = usable.h * 0.9;
    double fit = room_w / PLANE_W;
    if (base_h * fit > room_h) fit = room_h / base_h;
    if (fit >= 2) fit = static_cast<int>(fit) > 3 ? 3 : static_cast<int>(fit);
    *w = static_cast<int>(std::lround(PLANE_W * fit));
    *h = static_cast<int>(std::lround(base_h * fit));
}

// SDL falls back on drivers that draw nowhere ("offscreen", "dummy") when no display
// answers; a window there would wait for keys nobody can type. Such a driver is taken only
// when SDL_VIDEODRIVER asks for it by name (for tests that want no display).
bool shows_on_a_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    drawn_nowhere = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    if (!drawn_nowhere) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked) return false;
    size_t n = std::strlen(driver);
    for (const char* p = asked; *p;) {
        const char* end = std::strchr(p, ',');
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (len == n && strncasecmp(p, driver, n) == 0) return true;
        if (!end) break;
        p = end + 1;
    }
    return false;
}

}  // namespace

bool window_host_open(const HostOptions& options) {
    // The frame is drawn on the CPU already and changes a few times a second at most, so
    // SDL's software renderer shows it at no visible cost; a GL renderer, and SDL's habit of
    // backing window surfaces with one, would load a GL driver (under X without a GPU, the
    // whole LLVM-based rasterizer): a hundred megabytes and thirty threads for one stretch
    // blit. The environment variables of the same names still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (!shows_on_a_display()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    text_rows = options.rows;
    int w = 0, h = 0;
    initial_size(&w, &h);
    char title[96];
    sjis_to_utf8(tr(T_WINDOW_TITLE), title, sizeof title);  // SDL takes UTF-8
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(window, PLANE_W / 2, static_cast<int>(text_rows * 8 * PIXEL_ASPECT / 2));
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer || !make_frame(scale_for_window())) {
        release_window();
        return false;
    }
    const char* dump = std::getenv("REDIZ_WINDOW_DUMP");
    if (dump && *dump) dump_path = dump;
    frame_dump_run = dump_path != nullptr;
    const char* toggles = std::getenv("REDIZ_WINDOW_FULLSCREEN_TOGGLES");
    if (dump_path && toggles) fullscreen_toggles_for_test = std::atoi(toggles);
    const char* strip_toggles = std::getenv("REDIZ_WINDOW_STRIP_TOGGLES");
    if (dump_path && strip_toggles) strip_toggles_for_test = std::atoi(strip_toggles);
    const char* size_file = std::getenv("REDIZ_WINDOW_SIZE_FILE");
    if (dump_path && size_file && *size_file) window_size_file = size_file;
    const char* keys_path = std::getenv("REDIZ_WINDOW_KEYS");
    if (dump_path && keys_path && *keys_path) load_scripted_keys(keys_path);
    SDL_StartTextInput();
    speaker_open();
    host_register_backend(realtime_backend(&window_device, options.seed));
    redraw(true);
    return true;
}
