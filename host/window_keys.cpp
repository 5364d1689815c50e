#include "host/window_keys.h"

#include <SDL_keyboard.h>

#include "host/key_script.h"

namespace {

uint16_t char_key(uint8_t c) { return static_cast<uint16_t>(scan_code_for_char(c) << 8 | c); }

// The PC scan code of a key that has no character code, 0 for the others.
int extended_scan(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_HOME: return 71;
    case SDLK_UP: return 72;
    case SDLK_PAGEUP: return 73;
    case SDLK_LEFT: return 75;
    case SDLK_RIGHT: return 77;
    case SDLK_END: return 79;
    case SDLK_DOWN: return 80;
    case SDLK_PAGEDOWN: return 81;
    case SDLK_INSERT: return 82;
    case SDLK_DELETE: return 83;
    default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return 59 + static_cast<int>(sym - SDLK_F1);
    return 0;
}

// The digit of a keypad key, or 0.
char keypad_digit(SDL_Keycode sym) {
    if (sym == SDLK_KP_0) return '0';
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<char>('1' + (sym - SDLK_KP_1));
    return 0;
}

WindowKey push(uint16_t key, char swallow = 0) {
    WindowKey k;
    k.action = WKEY_PUSH;
    k.key = key;
    k.swallow_text = swallow;
    return k;
}

}  // namespace

WindowKey window_key_for(int32_t sym, uint16_t mod) {
    WindowKey none;
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
        none.action = WKEY_FULLSCREEN;
        return none;
    }
    if (sym == SDLK_F12) {
        none.action = WKEY_SCREENSHOT;
        return none;
    }
    if (sym == SDLK_F3) {  // the message strip under the screen, hidden and shown
        none.action = WKEY_MESSAGE_STRIP;
        return none;
    }
    // Keypad digits are digits whatever Num Lock says; with it on they also come as text.
    if (char d = keypad_digit(sym)) return push(char_key(static_cast<uint8_t>(d)), d);
    if (int scan = extended_scan(sym)) return push(static_cast<uint16_t>(scan << 8));
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return push(char_key(13));
    case SDLK_ESCAPE: return push(char_key(27));
    case SDLK_BACKSPACE: return push(char_key(8));
    case SDLK_TAB: return push(char_key(9));
    case SDLK_SPACE: return push(char_key(' '), ' ');
    default: break;
    }
    // Control letters do not come as text input.
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z) {
        uint8_t letter = static_cast<uint8_t>(sym);
        return push(static_cast<uint16_t>(scan_code_for_char(letter) << 8 | (letter - 'a' + 1)));
    }
    return none;
}
