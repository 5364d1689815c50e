// The key-script notation: what a test or a recording writes is what the program receives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/sit_in_keys.h"
#include "host/key_script.h"

namespace {

// Folds the parser's result into one vector the tests can compare. A negative count becomes the
// single key 0xFFFF, which the malformed cases look for with back(), while a valid script without
// keys gives an empty vector. At most 64 keys fit.
std::vector<uint16_t> parse(const std::string& text, int* bad_line = nullptr) {
    std::vector<uint16_t> keys(64);
    int bad = 0;
    int n = parse_key_script(text.data(), static_cast<int>(text.size()), keys.data(), 64, &bad);
    if (bad_line) *bad_line = bad;
    keys.resize(n < 0 ? 0 : n);
    if (n < 0) keys.push_back(0xFFFF);
    return keys;
}

// Codes hold the scan code in the high byte and the character in the low one: '1' is 0x0231, scan
// 0x02 and character 0x31. A kanji becomes two keys, one for each Shift-JIS byte, with a zero high
// byte. A # opens a comment only at the start of a line; in "2#x" it is a key.
TEST(KeyScript, CharactersNamesCommentsAndLineBreaks) {
    struct Case {
        const char* script;
        std::vector<uint16_t> keys;
    } cases[] = {
        {"12", {0x0231, 0x0332}},
        {"<ESC><enter><space><bs>", {0x011B, 0x1C0D, 0x3920, 0x0E08}},
        {"<up><down><left><right><home><end><pgup><pgdn><ins><del>",
         {0x4800, 0x5000, 0x4B00, 0x4D00, 0x4700, 0x4F00, 0x4900, 0x5100, 0x5200, 0x5300}},
        {"<f1><f10>", {0x3B00, 0x4400}},
        {"# a comment\n1\n2#x\n", {0x0231, 0x0332, 0x0423, 0x2D78}},
        {"<lt><hash>", {0x333C, 0x0423}},
        {u8"武", {0x95, 0x90}},
        {u8"ｱ", {0xB1}},
        // The forms a recording writes for keys without a name.
        {"<x03><X1a><scan87><SCAN133>", {0x0003, 0x001A, 0x5700, 0x8500}},
        // Sit-ins between two keys, in codes no keyboard makes.
        {"1<away 2>2<Back 8><resign 1>",
         {0x0231, sit_in_key(SIT_IN_AWAY, 2), 0x0332, sit_in_key(SIT_IN_BACK, 8), sit_in_key(SIT_IN_RESIGN, 1)}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.script), c.keys) << c.script;
}

TEST(KeyScript, MalformedScriptsNameTheirLine) {
    int line = 0;
    EXPECT_EQ(parse("1\n2\n<nope>", &line).back(), 0xFFFF);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(parse("<esc", &line).back(), 0xFFFF);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(parse("\xff", &line).back(), 0xFFFF);
    // Some of these are well formed but refused for their value: <x41> has its two hex digits, yet
    // names an ordinary character. Scan numbers run from 1 to 255 in at most three digits, and
    // sit-ins take one space and one digit from 1 to 8.
    for (const char* bad :
         {"<x>",      "<x0>",       "<x00>",    "<x1g>",     "<x123>",    "<scan>",  "<scan0>",  "<scan256>",
          "<scan1x>", "<scan0001>", "<x41>",    "<x0d>",     "<x1b>",     "<xb1>",   "<x81>",    "<xe0>",
          "<away>",   "<away 0>",   "<away 9>", "<away 12>", "<away  2>", "<away2>", "<leave 2>"})
        EXPECT_EQ(parse(bad).back(), 0xFFFF) << bad;
}

TEST(KeyScript, NotationParsesBackToTheSameKeys) {
    std::vector<uint16_t> keys = {0x011B, 0x1C0D, 0x4800, 0x333C, 0x0423,
                                  0x0231, 0x95,   0x90,   0xB1,   0x3920,
                                  0x4400, 0x0003, 0x5700, 0x0080, sit_in_key(SIT_IN_RESIGN, 3)};
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i) {
        char buf[32];
        int used = 0;
        // The following key goes in as well, because a Shift-JIS pair such as 0x95, 0x90 is
        // written as one character; used then tells the loop to skip the second byte. The last key
        // has no follower and gets 0.
        key_notation(keys[i], i + 1 < keys.size() ? keys[i + 1] : 0, buf, sizeof buf, &used);
        text += buf;
        if (used) ++i;
    }
    EXPECT_EQ(text, u8"<esc><enter><up><lt><hash>1武ｱ<space><f10><x03><scan87><x80><resign 3>");
    EXPECT_EQ(parse(text), keys);
}

}  // namespace
