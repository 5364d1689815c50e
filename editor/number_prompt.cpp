/*
 * Builds a number digit by digit from typed keys, echoing each accepted one, until it lies in the
 * caller's range or ESC cancels. Since -1 means cancelled, callers ask only for ranges from 0 up.
 */
#include "editor/number_prompt.h"

#include "ui/console.h"

namespace {
// More digits than any field takes are not accepted, so the value cannot overflow.
constexpr int VALUE_CAP = 9999;

void show_prompt(const char* prompt) { con_printf("\r                  \r%s->", prompt); }
}  // namespace

int editor_ask_number(const char* prompt, int low, int high) {
    flush_keys();
    show_cursor();
    show_prompt(prompt);
    int value = 0;
    for (;;) {
        int c = read_char();
        if (c == KEY_ESC) {
            hide_cursor();
            return -1;
        }
        if (c == KEY_BACKSPACE) {
            if (value != 0) {
                con_print("\b \b");
                value /= 10;
            }
        } else if (c >= '0' && c <= '9') {
            // After 999 another 9 gives 9999 and is taken; a fifth digit is ignored without echo.
            if (value * 10 + (c - '0') > VALUE_CAP) continue;
            con_printf("%c", c);
            value = value * 10 + (c - '0');
        } else if (c == KEY_ENTER || c == KEY_SPACE) {
            // Enter without digits counts as 0, accepted only where low is 0.
            if (value >= low && value <= high) {
                hide_cursor();
                return value;
            }
            show_prompt(prompt);
            value = 0;
        }
    }
}
