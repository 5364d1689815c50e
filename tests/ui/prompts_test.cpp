// The two prompts driven by key scripts in-process: the arrow row, digits and their echo,
// Backspace, Enter or Space, the range check, the 16-bit wrap, ESC and the sound switch.
#include <gtest/gtest.h>

#include <string>

#include "tables/game_state.h"
#include "tables/world.h"
#include "host/host.h"
#include "ui/console.h"
#include "ui/prompts.h"
#include "frame/screen.h"

namespace {

constexpr int ROW = 6;

std::string row_text(int row) {
    char buf[256];
    screen_row_utf8(row, buf, sizeof buf);
    return buf;
}

struct Outcome {
    int16_t result;
    std::string row;
    int16_t sound;
    uint32_t beep_ticks;  // the confirmation beep lasts 3 ticks
    bool cursor_visible;
};

// Runs one prompt on a row that already holds text, as a prompt usually finds it.
Outcome run_prompt(bool number, const char* keys, int lo, int hi) {
    EXPECT_EQ(headless_host_open_script(keys), 1) << keys;
    game.sound_on = 0;
    write_at(0, ROW, "ABCDEFGHIJKL");
    uint32_t t0 = tick_count();
    int16_t r = number ? input_number(lo, hi) : input_choice(lo, hi);
    return {r, row_text(ROW), game.sound_on, tick_count() - t0, screen.cursor_visible};
}

TEST(InputNumber, KeyRules) {
    struct Case {
        const char* keys;
        int lo, hi;
        int16_t result;
        const char* row;
    } cases[] = {
        {"3<enter>", 1, 30, 3, "->3    HIJKL"},
        {"35<enter>3<enter>", 1, 30, 3, "->3    HIJKL"},  // out of range: back to the arrow
        {"<enter>", 0, 999, 0, "->     HIJKL"},
        {"<enter>7<enter>", 1, 30, 7, "->7    HIJKL"},  // no digit is 0, outside 1..30
        {"07<enter>", 1, 30, 7, "->07   HIJKL"},
        {"12<bs><enter>", 1, 30, 1, "->1    HIJKL"},
        {"0<bs>5<enter>", 1, 30, 5, "->05   HIJKL"},  // Backspace at 0 leaves the zero
        {"12<space>", 1, 30, 12, "->12   HIJKL"},
        {"x!<up>1<tab>2<enter>", 1, 30, 12, "->12   HIJKL"},
        {"65537<enter>", 0, 30, 1, "->65537HIJKL"},  // 65537 wraps to 1
        {"40000<enter>", -30000, 0, -25536, "->40000HIJKL"},
        {"1<esc>", 1, 30, -1, "->1    HIJKL"},
        {"<esc>", 0, 999, -1, "->     HIJKL"},
    };
    for (const Case& c : cases) {
        Outcome o = run_prompt(true, c.keys, c.lo, c.hi);
        EXPECT_EQ(o.result, c.result) << c.keys;
        EXPECT_EQ(o.row, c.row) << c.keys;
        EXPECT_FALSE(o.cursor_visible) << c.keys;
        EXPECT_EQ(o.sound, 0) << c.keys;
    }
}

TEST(InputChoice, KeyRules) {
    struct Case {
        const char* keys;
        int lo, hi;
        int16_t result;
        const char* row;
    } cases[] = {
        {"1", 1, 2, 1, "->1    HIJKL"},
        {"0392", 1, 2, 2, "->2    HIJKL"},
        {"<enter><up>9", 0, 9, 9, "->9    HIJKL"},
        {"0", 0, 9, 0, "->0    HIJKL"},
        {"<esc>", 1, 2, -1, "->     HIJKL"},
    };
    for (const Case& c : cases) {
        Outcome o = run_prompt(false, c.keys, c.lo, c.hi);
        EXPECT_EQ(o.result, c.result) << c.keys;
        EXPECT_EQ(o.row, c.row) << c.keys;
        EXPECT_FALSE(o.cursor_visible) << c.keys;
    }
}

TEST(Prompts, SoundSwitchAtEitherPrompt) {
    struct Case {
        bool number;
        const char* keys;
        int16_t result;
        int16_t sound;
        uint32_t beep_ticks;
        const char* row;
    } cases[] = {
        {false, "s1", 1, 1, 3, "->1    HIJKL"},
        {false, "S<del>2", 2, 0, 3, "->2    HIJKL"},  // Delete arrives as 83, an "S"
        {true, "1s2<enter>", 12, 1, 3, "->12   HIJKL"},
        {true, "sss<esc>", -1, 1, 6, "->     HIJKL"},
        // A full-width "４" ends in the code of "S", "Ｓ" and "ｓ" do not: none is a key of its own.
        {false, u8"４1", 1, 0, 0, "->1    HIJKL"},
        {true, u8"1４2<enter>", 12, 0, 0, "->12   HIJKL"},
        {true, u8"４s2<enter>", 2, 1, 3, "->2    HIJKL"},
        {false, u8"Ｓｓ４s２2", 2, 1, 3, "->2    HIJKL"},
    };
    for (const Case& c : cases) {
        Outcome o = run_prompt(c.number, c.keys, 1, 30);
        EXPECT_EQ(o.result, c.result) << c.keys;
        EXPECT_EQ(o.sound, c.sound) << c.keys;
        EXPECT_EQ(o.beep_ticks, c.beep_ticks) << c.keys << ": one beep each time it turns on";
        EXPECT_EQ(o.row, c.row) << c.keys;
    }
}

}  // namespace
