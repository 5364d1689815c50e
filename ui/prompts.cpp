// The game's two prompts. Both discard keys typed ahead, show the arrow at the start of the
// row, cancel on ESC and let S switch the speaker signals without counting as an answer.
#include "ui/prompts.h"

#include "frame/sjis.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "ui/console.h"
#include "host/help_page.h"

namespace {

constexpr int SOUND_DIVISOR = 3046;
constexpr int SOUND_TICKS = 3;
const char arrow_row[] = "\r       \r->";

void start_prompt() {
    flush_keys();
    show_cursor();
    con_print(arrow_row);
}

// Codes 128..255 stand for negative bytes, so they never match a digit or a letter.
int key_byte(int16_t code) { return static_cast<signed char>(code & 0xFF); }

// The next key as read_char gives it (a key without a character by its scan code), as a signed
// byte. A double-byte character arrives as its lead byte and then its trail byte, and a trail
// byte can have the code of a letter (a full-width "４" ends in that of "S"): the two are taken
// together, as one key that answers nothing. raw, when given, receives the key as it came.
int next_key(uint16_t* raw = nullptr) {
    uint16_t key;
    do key = read_key();
    while (key == 0);
    if (raw) *raw = key;
    uint8_t ch = key & 0xFF;
    if (sjis_is_lead(ch)) {
        uint16_t next = peek_key();
        if ((next >> 8) == 0 && sjis_is_trail(static_cast<uint8_t>(next & 0xFF))) read_key();
    }
    return key_byte(static_cast<int16_t>(ch ? ch : key >> 8));
}

// The rules every key goes through first: true when the key was the sound switch.
bool toggled_sound(int key) {
    if (key != 's' && key != 'S') return false;
    game.sound_on = static_cast<int16_t>(1 - game.sound_on);
    if (game.sound_on == 1) beep(SOUND_DIVISOR, SOUND_TICKS);
    return true;
}

}  // namespace

int16_t input_number(int lo, int hi) {
    help_keys_set(HELP_KEYS_NUMBER, lo, hi);
    start_prompt();
    int16_t value = 0;
    for (;;) {
        int key = next_key();
        if (toggled_sound(key)) continue;
        if (key == KEY_ESC) {
            hide_cursor();
            return -1;
        }
        if (key == KEY_BACKSPACE) {
            if (value != 0) {
                con_print("\b \b");
                value = static_cast<int16_t>(value / 10);
            }
        } else if (key >= '0' && key <= '9') {
            con_putc(static_cast<uint8_t>(key));
            // Too many digits wrap around like the 16-bit value they are typed into.
            value = static_cast<int16_t>(static_cast<uint16_t>(value * 10 + (key - '0')));
        } else if (key == KEY_ENTER || key == KEY_SPACE) {
            if (lo <= value && value <= hi) {
                hide_cursor();
                return value;
            }
            con_print(arrow_row);
            value = 0;
        }
    }
}

int16_t input_choice(int lo, int hi) { return input_choice_or_keys(lo, hi, nullptr, 0); }

int16_t input_choice_or_keys(int lo, int hi, const uint16_t* keys, int count) {
    help_keys_set(HELP_KEYS_CHOICE, lo, hi);
    start_prompt();
    for (;;) {
        uint16_t raw = 0;
        int key = next_key(&raw);
        for (int i = 0; i < count; ++i)
            if (raw == keys[i]) {
                hide_cursor();
                return static_cast<int16_t>(-2 - i);
            }
        if (toggled_sound(key)) continue;
        if (key == KEY_ESC) {
            hide_cursor();
            return -1;
        }
        if (key >= '0' + lo && key <= '0' + hi) {
            con_putc(static_cast<uint8_t>(key));
            hide_cursor();
            return static_cast<int16_t>(key - '0');
        }
    }
}
