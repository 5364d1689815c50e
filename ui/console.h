// The console operations both programs use: keyboard, text at the cursor, window clearing,
// tick-based pauses and the speaker. A host (window, terminal or headless) carries them.
#pragma once
#include <cstdint>

#include "frame/named_keys.h"

// Keys: read_key and peek_key give scan code * 256 + character code (0 for keys without one).
constexpr int SCAN_HOME = key_scan("home"), SCAN_UP = key_scan("up"), SCAN_PGUP = key_scan("pgup"),
              SCAN_LEFT = key_scan("left"), SCAN_RIGHT = key_scan("right"), SCAN_END = key_scan("end"),
              SCAN_DOWN = key_scan("down"), SCAN_PGDN = key_scan("pgdn"), SCAN_INS = key_scan("ins"),
              SCAN_DEL = key_scan("del"), SCAN_F1 = key_scan("f1");
constexpr int KEY_ESC = key_char("esc"), KEY_ENTER = key_char("enter"), KEY_BACKSPACE = key_char("bs"),
              KEY_SPACE = key_char("space");
static_assert(SCAN_HOME == 71 && SCAN_UP == 72 && SCAN_PGUP == 73 && SCAN_LEFT == 75 && SCAN_RIGHT == 77 &&
              SCAN_END == 79 && SCAN_DOWN == 80 && SCAN_PGDN == 81 && SCAN_INS == 82 && SCAN_DEL == 83 &&
              SCAN_F1 == 59 && KEY_ESC == 27 && KEY_ENTER == 13 && KEY_BACKSPACE == 8 && KEY_SPACE == 32,
              "the programs' keys are the PC's");

int16_t read_char();
uint16_t read_key();
uint16_t peek_key();
void flush_keys();

int16_t query_last_row();
void show_cursor();
void hide_cursor();
void set_cursor(int col, int row);
void write_at(int col, int row, const char* text);
// Formatted output at the cursor; field widths count Shift-JIS bytes (one column each).
void con_print(const char* text);
void con_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void con_putc(uint8_t byte);

void clear_text_area();
// The message just printed, ending on the cursor's row and taking rows rows, is kept in the
// message history as this text (formatted) instead of as the screen shows it.
void history_tells(int rows, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void clear_side_panel();
void clear_rows(int last);
void scroll_rows_up(int last);
void scroll_rows_down(int last);

void wait_ticks(int n);
void wait_message();
void beep(int divisor, int ticks);
uint32_t tick_count();

// Ends the program through the host (terminal restored, dumps written), after hooks.end_program.
[[noreturn]] void end_program(int status);
