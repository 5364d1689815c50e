// What a key pressed in the window means: a PC key for the program, or a window command.
#pragma once
#include <cstdint>

enum WindowKeyAction { WKEY_NONE = 0, WKEY_PUSH, WKEY_FULLSCREEN, WKEY_SCREENSHOT, WKEY_MESSAGE_STRIP };

struct WindowKey {
    WindowKeyAction action = WKEY_NONE;
    uint16_t key = 0;        // scan * 256 + char, for WKEY_PUSH
    char swallow_text = 0;   // the text input this key also produces, to be dropped once
};

// sym is an SDL key code, mod the SDL modifier state. Keys that type text and have no
// other meaning (letters, punctuation) give WKEY_NONE: they arrive as text input.
WindowKey window_key_for(int32_t sym, uint16_t mod);
