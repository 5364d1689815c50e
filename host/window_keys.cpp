#include "host/window_keys.h"

#include <SDL_keyboard.h>

#include "frame/named_keys.h"
#include "host/key_script.h"

namespace {

uint16_t char_key(uint8_t c) { return static_cast<uint16_t>(scan_code_for_char(c) << 8 | c); }

// The window's keys that have a name but no character, by the key table's names.
struct SdlNamedKey {
    SDL_Keycode sym;
    const char* name;
};
const SdlNamedKey sdl_named_keys[] = {
    {SDLK_HOME, "home"}, {SDLK_UP, "up"}, {SDLK_PAGEUP, "pgup"}, {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"},
    {SDLK_END, "end"}, {SDLK_DOWN, "down"}, {SDLK_PAGEDOWN, "pgdn"}, {SDLK_INSERT, "ins"}, {SDLK_DELETE, "del"},
    {SDLK_F1, "f1"}, {SDLK_F2, "f2"}, {SDLK_F3, "f3"}, {SDLK_F4, "f4"}, {SDLK_F5, "f5"},
    {SDLK_F6, "f6"}, {SDLK_F7, "f7"}, {SDLK_F8, "f8"}, {SDLK_F9, "f9"}, {SDLK_F10, "f10"},
};

// The PC scan code of a key that has no character code, 0 for the others.
int extended_scan(SDL_Keycode sym) {
    for (const SdlNamedKey& k : sdl_named_keys)
        if (k.sym == sym) return key_scan(k.name);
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
    case SDLK_KP_ENTER: return push(key_code("enter"));
    case SDLK_ESCAPE: return push(key_code("esc"));
    case SDLK_BACKSPACE: return push(key_code("bs"));
    case SDLK_TAB: return push(key_code("tab"));
    case SDLK_SPACE: return push(key_code("space"), ' ');
    default: break;
    }
    // Control letters do not come as text input.
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z) {
        uint8_t letter = static_cast<uint8_t>(sym);
        return push(static_cast<uint16_t>(scan_code_for_char(letter) << 8 | (letter - 'a' + 1)));
    }
    return none;
}
