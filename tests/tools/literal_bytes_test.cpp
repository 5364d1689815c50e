// The program's narrow literals hold Shift-JIS (CP932) bytes whichever compiler built it:
// every row's literal is compiled by this build's own way (GCC's -fexec-charset, or the
// copies sjis_literals makes for other compilers), and its bytes are the ones GCC writes.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

std::string operator""_text(const char* s, std::size_t n) { return std::string(s, n); }

struct Row {
    const char* name;
    std::string literal;
    std::string gcc_bytes;
};

const Row rows[] = {
    {"JIS level 1", "一", "\x88\xea"},
    {"hiragana", "あ", "\x82\xa0"},
    {"full-width letter", "Ａ", "\x82\x60"},
    {"full-width tilde", "～", "\x81\x60"},
    {"wave dash, mapped one way", "〜", "\x81\x60"},
    {"full-width minus", "－", "\x81\x7c"},
    {"full-width not sign", "￢", "\x81\xca"},
    {"em dash, mapped one way", "—", "\x81\x5c"},
    {"parallel", "∥", "\x81\x61"},
    {"double vertical line, mapped one way", "‖", "\x81\x61"},
    {"yen sign, mapped one way", "¥", "\x5c"},
    {"half-width katakana", "ｱ", "\xb1"},
    {"NEC circled digit", "①", "\x87\x40"},
    {"NEC parenthesised ideograph", "㈱", "\x87\x8a"},
    {"NEC numero", "№", "\x87\x82"},
    {"IBM extension", "髙", "\xfb\xfc"},
    {"IBM extension, broken bar", "￤", "\xfa\x55"},
    {"a following hex digit", "一A", "\x88\xea" "A"},
    {"a following decimal digit", "一1", "\x88\xea" "1"},
    {"a following small hex digit", "漢f", "\x8a\xbf" "f"},
    {"after an escape of its own", "\x41漢", "A\x8a\xbf"},
    {"a universal character name", "\u3042", "\x82\xa0"},
    {"concatenated", "武" "田", "\x95\x90\x93\x63"},
    {"a user-defined literal", "一A"_text, "\x88\xea" "A"},
    {"u8 stays UTF-8", u8"一", "\xe4\xb8\x80"},
};

TEST(LiteralBytes, EveryNarrowLiteralHoldsTheBytesGccWrites) {
    for (const Row& r : rows) EXPECT_EQ(r.literal, r.gcc_bytes) << r.name;
}

TEST(LiteralBytes, CharacterLiteralsAndNumbersBesideThem) {
    EXPECT_EQ('ｱ', '\xb1');
    EXPECT_EQ('｡', '\xa1');
    EXPECT_EQ(1'000 + 'a', 1097);  // a digit separator opens no character literal
    EXPECT_EQ(0x1'F, 31);
}

}  // namespace
