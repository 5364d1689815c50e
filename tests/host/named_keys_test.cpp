// Every named key through every host's mapping: the key script's name, the window's key, the
// terminal's escape sequence and the programs' own constants must all give the PC's code for
// it, so that no host can give PgDn for PgUp without a test failing.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/named_keys.h"
#include "host/key_script.h"
#include "host/terminal_keys.h"
#include "host/window_keys.h"
#include "ui/console.h"

namespace {

struct KeyCase {
    const char* name;      // in key scripts
    uint16_t pc;           // the PC's code, written out here on its own
    SDL_Keycode sym;       // the window's key for it; 0 when it comes as text
    const char* sequence;  // what a terminal sends for it; nullptr when it has no sequence of its own
};

const KeyCase cases[] = {
    {"esc", 0x011B, SDLK_ESCAPE, nullptr},  // a lone ESC byte waits for what follows
    {"enter", 0x1C0D, SDLK_RETURN, "\r"},
    {"space", 0x3920, SDLK_SPACE, " "},
    {"bs", 0x0E08, SDLK_BACKSPACE, "\x7f"},
    {"tab", 0x0F09, SDLK_TAB, "\t"},
    {"up", 0x4800, SDLK_UP, "\x1b[A"},
    {"down", 0x5000, SDLK_DOWN, "\x1b[B"},
    {"left", 0x4B00, SDLK_LEFT, "\x1b[D"},
    {"right", 0x4D00, SDLK_RIGHT, "\x1b[C"},
    {"home", 0x4700, SDLK_HOME, "\x1b[H"},
    {"end", 0x4F00, SDLK_END, "\x1b[F"},
    {"pgup", 0x4900, SDLK_PAGEUP, "\x1b[5~"},
    {"pgdn", 0x5100, SDLK_PAGEDOWN, "\x1b[6~"},
    {"ins", 0x5200, SDLK_INSERT, "\x1b[2~"},
    {"del", 0x5300, SDLK_DELETE, "\x1b[3~"},
    {"f1", 0x3B00, SDLK_F1, "\x1bOP"},
    {"f2", 0x3C00, SDLK_F2, "\x1bOQ"},
    {"f3", 0x3D00, 0, "\x1bOR"},  // the window keeps F3 for its message strip
    {"f4", 0x3E00, SDLK_F4, "\x1bOS"},
    {"f5", 0x3F00, SDLK_F5, "\x1b[15~"},
    {"f6", 0x4000, SDLK_F6, "\x1b[17~"},
    {"f7", 0x4100, SDLK_F7, "\x1b[18~"},
    {"f8", 0x4200, SDLK_F8, "\x1b[19~"},
    {"f9", 0x4300, SDLK_F9, "\x1b[20~"},
    {"f10", 0x4400, SDLK_F10, "\x1b[21~"},
    {"lt", 0x333C, 0, "<"},
    {"hash", 0x0423, 0, "#"},
};

TEST(NamedKeys, EveryHostGivesThePcCodeOfEveryNamedKey) {
    ASSERT_EQ(sizeof cases / sizeof cases[0], static_cast<size_t>(NAMED_KEY_COUNT));
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(key_code(c.name), c.pc);

        std::string script = std::string("<") + c.name + ">";
        uint16_t keys[4];
        int bad_line = 0;
        ASSERT_EQ(parse_key_script(script.c_str(), static_cast<int>(script.size()), keys, 4, &bad_line), 1);
        EXPECT_EQ(keys[0], c.pc);

        if (c.sym) {
            WindowKey w = window_key_for(c.sym, 0);
            EXPECT_EQ(w.action, WKEY_PUSH);
            EXPECT_EQ(w.key, c.pc);
        }
        if (c.sequence) {
            int count = 0;
            const int n = static_cast<int>(std::strlen(c.sequence));
            terminal_decode_keys(reinterpret_cast<const uint8_t*>(c.sequence), n, true, keys, 4, &count);
            ASSERT_EQ(count, 1);
            EXPECT_EQ(keys[0], c.pc);
        }
    }
    // The programs' constants are the table's.
    EXPECT_EQ(SCAN_PGUP << 8, key_code("pgup"));
    EXPECT_EQ(SCAN_PGDN << 8, key_code("pgdn"));
    EXPECT_EQ(SCAN_F1 << 8, key_code("f1"));
    EXPECT_EQ(KEY_ESC, key_code("esc") & 0xFF);
}

}  // namespace
