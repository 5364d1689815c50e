/*
 * Keeps the current help topic and key hint, and shows them as a full-screen page when the help
 * key arrives. Callers set topic and keys beforehand; help_page_claims then builds the lines from
 * the catalogue texts, keeps the screen, and runs its own key loop until the page is closed and
 * the screen given back. The state is file-wide, so the page reflects whatever was set last.
 */
#include "host/help_page.h"

#include <cstdio>
#include <cstring>

#include "frame/map_numbers.h"
#include "frame/screen.h"
#include "frame/square_marks.h"
#include "frame/text_pixels.h"
#include "host/host.h"
#include "host/kept_screen.h"

namespace {

// Indexed directly by HelpTopic, so the order here must follow the enum.
const TextId topic_texts[HELP_TOPIC_COUNT] = {
    T_HELP_NONE,           T_HELP_TITLE,         T_HELP_CHOOSE_CLAN,   T_HELP_HAND_OVER,
    T_HELP_TURN_MENU,      T_HELP_INFORMATION,   T_HELP_DOMESTIC,      T_HELP_DEVELOP,
    T_HELP_GOVERNANCE,     T_HELP_MERCHANTS,     T_HELP_TRANSPORT,     T_HELP_MILITARY,
    T_HELP_TRAINING,       T_HELP_CONSCRIPTION,  T_HELP_WAR_TARGET,    T_HELP_WAR_ARMY,
    T_HELP_WAR_RICE,       T_HELP_PERSONNEL,     T_HELP_LORD_CHANGE,   T_HELP_MOVE,
    T_HELP_SYSTEM,         T_HELP_DEFENCE,       T_HELP_BATTLE_MENU,   T_HELP_BATTLE_MOVE,
    T_HELP_BATTLE_ATTACK,  T_HELP_BATTLE_RETREAT, T_HELP_BATTLE_INFO,  T_HELP_ENDING,
    T_HELP_EDITOR_LIST,    T_HELP_EDITOR_ENTRY,  T_HELP_EDITOR_FILE,
};

// By kind from HELP_KEYS_CHOICE on: HELP_KEYS_NONE adds no lines.
const TextId keys_texts[HELP_KEYS_COUNT - 1] = {
    T_HELP_KEYS_CHOICE, T_HELP_KEYS_NUMBER, T_HELP_KEYS_LIST,
    T_HELP_KEYS_LIST_MANY, T_HELP_KEYS_SQUARE, T_HELP_KEYS_ANY,
};

HelpTopic topic = HELP_NONE;
HelpKeys keys = HELP_KEYS_NONE;
int keys_lo = 0, keys_hi = 0;

KeptScreen kept;
char lines[HELP_LINES_MAX][HELP_LINE_BYTES];

// Splits text at its line breaks into lines[count...], each cut to the line's room.
int add_lines(const char* text, char (*out)[HELP_LINE_BYTES], int count, int max_lines) {
    // Empty text still gives one empty line, and so does a line break at the very end. When the
    // array is already full, count comes back unchanged.
    while (count < max_lines) {
        const char* end = std::strchr(text, '\n');
        size_t n = end ? static_cast<size_t>(end - text) : std::strlen(text);
        if (n > HELP_LINE_BYTES - 1) n = HELP_LINE_BYTES - 1;
        std::memcpy(out[count], text, n);
        out[count][n] = 0;
        ++count;
        if (!end) break;
        text = end + 1;
    }
    return count;
}

void put_text(int col, int row, const char* text) { screen_put_cells(screen, col, row, text); }

// Keys without a character carry zero in the low byte and the scan code in the high byte: Up, scan
// 72, is 0x4800.
bool is_scan(uint16_t key, int scan) { return (key & 0xFF) == 0 && (key >> 8) == scan; }

// The heading, the body lines first .. first + body - 1, and the closing hint at the bottom.
void draw_page(int count, int first, int body) {
    std::memset(screen.cells, 0, sizeof screen.cells);
    std::memset(screen_plane(), 0, sizeof(PlaneRows));
    put_text(0, 0, lines[0]);
    for (int i = 0; i < body && first + i < count; ++i) put_text(1, 1 + i, lines[first + i]);
    put_text(0, screen.rows - 1, tr(count - 1 > body ? T_HELP_CLOSE_SCROLL : T_HELP_CLOSE));
    // The plane was just wiped, so every cell's pixels are drawn anew; the second bound stops at
    // the plane's height when the screen has more rows.
    for (int row = 0; row < screen.rows && row < PLANE_ROWS; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col) render_cell_pixels(col, row);
    screen.cursor_visible = false;
    screen_touch();
}

}  // namespace

void help_topic_set(HelpTopic t) { topic = t < HELP_TOPIC_COUNT ? t : HELP_NONE; }

void help_keys_set(HelpKeys k, int lo, int hi) {
    keys = k < HELP_KEYS_COUNT ? k : HELP_KEYS_NONE;
    keys_lo = lo;
    keys_hi = hi;
}

HelpTopic help_topic() { return topic; }
HelpKeys help_keys() { return keys; }

TextId help_topic_text(HelpTopic t) { return topic_texts[t < HELP_TOPIC_COUNT ? t : HELP_NONE]; }
TextId help_keys_text(HelpKeys k) {
    // HELP_KEYS_NONE has no entry, hence the minus one; it and out-of-range kinds fall back to the
    // any-key text.
    return keys_texts[(k > HELP_KEYS_NONE && k < HELP_KEYS_COUNT ? k : HELP_KEYS_ANY) - 1];
}

int help_page_lines(char (*out)[HELP_LINE_BYTES], int max_lines) {
    int count = add_lines(tr(help_topic_text(topic)), out, 0, max_lines);
    // Returning on a full array also protects the blank separator line written next.
    if (keys == HELP_KEYS_NONE || count >= max_lines) return count;
    std::snprintf(out[count++], HELP_LINE_BYTES, "%s", "");
    // The texts' directives are the range's two numbers (or none): the catalogue's check
    // keeps every language's the same.
    char text[HELP_LINE_BYTES * 8];
    std::snprintf(text, sizeof text, tr(help_keys_text(keys)), keys_lo, keys_hi);
    return add_lines(text, out, count, max_lines);
}

bool help_page_claims(uint16_t key, uint16_t (*take_key)()) {
    if (key != HELP_KEY) return false;
    int count = help_page_lines(lines, HELP_LINES_MAX);
    // Must come before draw_page, which erases both cells and plane.
    keep_screen(kept);
    square_marks.shown = false;  // a text host draws no field over the page
    square_marks.label_col[0] = square_marks.label_col[1] = -1;
    map_numbers.shown = false;  // nor the map's numbers
    const int body = screen.rows - 2;  // the heading above, the hint below
    const int last_first = count - 1 > body ? count - body : 1;
    int first = 1;
    for (;;) {
        draw_page(count, first, body);
        host_present();
        uint16_t k = take_key();
        // The help key closes the page too, so pages never nest.
        if (k == HELP_KEY || (k & 0xFF) == 27) break;
        if (is_scan(k, 72)) first -= 1;          // Up
        else if (is_scan(k, 80)) first += 1;     // Down
        else if (is_scan(k, 73)) first -= body;  // PgUp
        else if (is_scan(k, 81)) first += body;  // PgDn
        // Paging may overshoot either end; clamping here lets the key branches skip bounds checks.
        if (first < 1) first = 1;
        if (first > last_first) first = last_first;
    }
    give_back_screen(kept);
    host_present();
    return true;
}
