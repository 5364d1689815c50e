// Window keys turned into PC key codes and window commands.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include "host/window_keys.h"

namespace {

// Feeds key symbols and modifiers to window_key_for and checks the action, the key code and the
// character to swallow in the answer. Keys that push nothing must still return a zero code and a
// zero character, so a stray value in an ignored field fails too.
TEST(WindowKeys, PcCodesAndWindowCommands) {
    struct Case {
        const char* what;
        SDL_Keycode sym;
        uint16_t mod;
        WindowKeyAction action;
        // The PC keyboard code: scan code in the high byte, character in the low. Enter is 0x1C0D,
        // scan code 0x1C and character 0x0D; arrows and function keys have a zero low byte.
        uint16_t key;
        char swallow;
    } cases[] = {
        {"up", SDLK_UP, 0, WKEY_PUSH, 0x4800, 0},
        {"page down", SDLK_PAGEDOWN, 0, WKEY_PUSH, 0x5100, 0},
        {"delete", SDLK_DELETE, 0, WKEY_PUSH, 0x5300, 0},
        {"F1", SDLK_F1, 0, WKEY_PUSH, 0x3B00, 0},
        {"F10", SDLK_F10, 0, WKEY_PUSH, 0x4400, 0},
        {"keypad 8 is the digit", SDLK_KP_8, 0, WKEY_PUSH, 0x0938, '8'},
        {"keypad 0", SDLK_KP_0, KMOD_NUM, WKEY_PUSH, 0x0B30, '0'},
        {"enter", SDLK_RETURN, 0, WKEY_PUSH, 0x1C0D, 0},
        {"keypad enter", SDLK_KP_ENTER, 0, WKEY_PUSH, 0x1C0D, 0},
        {"esc", SDLK_ESCAPE, 0, WKEY_PUSH, 0x011B, 0},
        {"backspace", SDLK_BACKSPACE, 0, WKEY_PUSH, 0x0E08, 0},
        {"space, also text", SDLK_SPACE, 0, WKEY_PUSH, 0x3920, ' '},
        {"ctrl+c", SDLK_c, KMOD_LCTRL, WKEY_PUSH, 0x2E03, 0},
        {"a letter comes as text", SDLK_a, 0, WKEY_NONE, 0, 0},
        {"alt+enter", SDLK_RETURN, KMOD_LALT, WKEY_FULLSCREEN, 0, 0},
        {"F12", SDLK_F12, 0, WKEY_SCREENSHOT, 0, 0},
        {"F11 is nothing", SDLK_F11, 0, WKEY_NONE, 0, 0},
    };
    for (const Case& c : cases) {
        WindowKey k = window_key_for(c.sym, c.mod);
        EXPECT_EQ(k.action, c.action) << c.what;
        EXPECT_EQ(k.key, c.key) << c.what;
        EXPECT_EQ(k.swallow_text, c.swallow) << c.what;
    }
}

}  // namespace
