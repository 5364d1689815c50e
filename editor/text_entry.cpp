#include "editor/text_entry.h"

#include "files/program_hooks.h"
#include "ui/console.h"
#include "frame/sjis.h"

namespace {

// Length in bytes of the last character of buf[0..len): 2 for a double-byte character.
int last_char_bytes(const char* buf, int len) {
    int i = 0, last = 1;
    while (i < len) {
        last = sjis_is_lead(static_cast<uint8_t>(buf[i])) && i + 1 < len ? 2 : 1;
        i += last;
    }
    return last;
}

// The line itself, as editor_read_line describes it.
int read_line_keys(char* buf, int cap) {
    int len = 0;
    int lead = -1;  // a lead byte waiting for its trail
    buf[0] = '\0';
    if (cap < 1) return 0;
    for (;;) {
        int c = read_key() & 0xFF;
        if (c == 0) continue;  // cursor and function keys type nothing
        if (lead >= 0) {
            int first = lead;
            lead = -1;
            if (sjis_is_trail(static_cast<uint8_t>(c))) {
                // A character that does not fit is dropped whole: its trail byte alone would
                // be a different character (the trail of "ー" is "[").
                if (len + 2 > cap - 1) continue;
                buf[len++] = static_cast<char>(first);
                buf[len++] = static_cast<char>(c);
                buf[len] = '\0';
                con_putc(static_cast<uint8_t>(first));
                con_putc(static_cast<uint8_t>(c));
                continue;
            }
            // a lead byte without its trail is dropped, and the key goes on as itself
        }
        if (c == KEY_ENTER) return len;
        if (c == KEY_ESC) {
            buf[0] = '\0';
            return -1;
        }
        if (c == KEY_BACKSPACE) {
            if (len > 0) {
                int n = last_char_bytes(buf, len);
                len -= n;
                buf[len] = '\0';
                con_print(n == 2 ? "\b\b  \b\b" : "\b \b");
            }
            continue;
        }
        if (sjis_is_lead(static_cast<uint8_t>(c))) {
            lead = c;  // room is judged when the trail arrives, so that both go together
            continue;
        }
        if (c < 0x20 || c == 0x7f || len + 1 > cap - 1) continue;
        buf[len++] = static_cast<char>(c);
        buf[len] = '\0';
        con_putc(static_cast<uint8_t>(c));
    }
}

}  // namespace

int editor_read_line(char* buf, int cap) {
    if (hooks.line_entry) hooks.line_entry(true);
    int n = read_line_keys(buf, cap);
    if (hooks.line_entry) hooks.line_entry(false);
    return n;
}
