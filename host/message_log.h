// The live message log: the newest lines of the message history (frame/text_history.h), for
// the hosts that have room beside the program's screen (rows below it in a taller terminal,
// a strip under the window's screen, a panel on the page). What the program draws is the
// same with it or without it.
#pragma once
#include <cstdint>

#include "frame/screen.h"

// Rows of the window's strip, its heading included.
constexpr int MESSAGE_LOG_WINDOW_ROWS = 7;

// Fills s with rows rows (1..SCREEN_MAX_ROWS): the heading on the first, then the newest
// lines of the history, newest last. s's cursor is hidden.
void message_log_fill(Screen* s, int rows, const char* heading);

// Changes when the lines the log shows change.
uint32_t message_log_version();

// The newest n lines (n <= HISTORY_LINES), newest last, as UTF-8 lines ended by '\n', leading
// blanks kept and trailing ones dropped, into out (cap bytes, always ended). Returns the length.
int message_log_utf8(int n, char* out, int cap);
