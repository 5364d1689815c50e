// What terminals send for keys, decoded into PC key codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal_keys.h"

namespace {

std::vector<uint16_t> decode(const std::string& bytes, bool final, int* used = nullptr) {
    uint16_t keys[64];
    int count = 0;
    int u = terminal_decode_keys(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                                 final, keys, 64, &count);
    if (used) *used = u;
    return std::vector<uint16_t>(keys, keys + count);
}

TEST(TerminalKeys, SequencesOfTheCommonTerminals) {
    struct Case {
        const char* bytes;
        std::vector<uint16_t> keys;
    } cases[] = {
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {0x4800, 0x5000, 0x4D00, 0x4B00}},
        {"\x1bOA\x1bOD", {0x4800, 0x4B00}},                       // application cursor mode
        {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {0x4700, 0x4F00, 0x4700, 0x4F00, 0x4700, 0x4F00}},
        {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {0x4900, 0x5100, 0x5200, 0x5300}},
        {"\x1bOP\x1bOS\x1b[15~\x1b[17~\x1b[21~", {0x3B00, 0x3E00, 0x3F00, 0x4000, 0x4400}},
        {"\x1b[11~\x1b[[A\x1b[[E", {0x3B00, 0x3B00, 0x3F00}},    // rxvt and the Linux console
        {"\x1b[1;5C\x1b[3;2~", {0x4D00, 0x5300}},                 // with modifiers held
        {"\x1bOq\x1bOM", {0x0231, 0x1C0D}},                       // keypad in application mode
        {"\r\n\x7f\x08\t ", {0x1C0D, 0x1C0D, 0x0E08, 0x0E08, 0x0F09, 0x3920}},
        {"aZ7", {0x1E61, 0x2C5A, 0x0837}},
        {"\x1b[200~", {}},                                        // not a key: dropped whole
        {"\x1bx", {0x011B, 0x2D78}},                              // Alt+x: Esc, then x
        {"\x1b\x1b[A", {0x011B, 0x4800}},
        // A parameter of many digits is no key, whatever it would wrap to in an int.
        {"\x1b[4294967301~\x1b[99999999999999999999~", {}},
        {"\x1b[0000000000000005~", {0x4900}},
    };
    for (const Case& c : cases) {
        int used = 0;
        EXPECT_EQ(decode(c.bytes, false, &used), c.keys) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(used, static_cast<int>(std::string(c.bytes).size()));
    }
}

TEST(TerminalKeys, InputMethodTextArrivesAsShiftJisBytes) {
    const char* text = reinterpret_cast<const char*>(u8"武ｱ");
    EXPECT_EQ(decode(text, false), (std::vector<uint16_t>{0x95, 0x90, 0xB1}));
}

TEST(TerminalKeys, UnfinishedInputWaitsUnlessFinal) {
    struct Case {
        const char* bytes;
        int used_now;                 // bytes decoded while more may come
        std::vector<uint16_t> final;  // keys when nothing more comes
    } cases[] = {
        {"\x1b", 0, {0x011B}},
        {"a\x1b[", 1, {0x1E61, 0x011B, 0x1A5B}},
        {"\x1b[1;5", 0, {0x011B, 0x1A5B, 0x0231, 0x273B, 0x0635}},
        {"\x1bO", 0, {0x011B, 0x184F}},
        {"\xe6\xad", 0, {}},  // half a UTF-8 character
    };
    for (const Case& c : cases) {
        int used = 0;
        decode(c.bytes, false, &used);
        EXPECT_EQ(used, c.used_now) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(decode(c.bytes, true), c.final) << testing::PrintToString(std::string(c.bytes));
    }
}

}  // namespace
