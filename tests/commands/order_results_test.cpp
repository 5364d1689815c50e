// The result of an order: every figure it changed, old and new, read from the game before and
// after it, grouped under the countries with their numbers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/effects.h"
#include "commands/order_results.h"
#include "frame/sjis.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "tests/support/strategic_world.h"

namespace {

std::string utf8(const char* sjis) {
    static char buf[8192];
    sjis_to_utf8(sjis, buf, sizeof buf);
    return buf;
}

// The cells a line of Shift-JIS takes: a byte each.
int widest_line(const char* sjis) {
    int widest = 0, w = 0;
    for (const char* p = sjis; *p; ++p) {
        if (*p == '\n') w = 0;
        else if (++w > widest) widest = w;
    }
    return widest;
}

TEST(OrderResults, EachChangedFigureWithItsOldAndNewValueUnderItsCountry) {
    struct Case {
        const char* what;
        int country;                       // the country whose order it is
        std::function<void(int b)> order;  // b: a general of country 0 (陸前)
        int figures;
        std::string text;
    } cases[] = {
        {"town building through the effect operation", 0,
         [](int b) { build_town(100, b); }, 4,
         u8"1 陸前: 町 96 → 189, 民忠誠 48 → 17, 金 102 → 2\n"
         u8"  将100: 行動 100 → 40\n"},
        {"only a general changed", 0,
         [](int b) {
             game.bushos[b].training = 52;
             game.bushos[b].action = 40;
         },
         2, u8"1 陸前: 将100: 訓練 30 → 52, 行動 100 → 40\n"},
        {"nothing changed", 0, [](int) {}, 0, ""},
        {"a move: under the country he left", 0,
         [](int b) {
             game.bushos[b].country = 1;
             game.bushos[b].action = 70;
             game.bushos[b].rank = RANK_LORD;
         },
         3, u8"1 陸前:\n  将100: 行動 100 → 70, 身分 武将 → 城主, 居所 1 陸前 → 2 越後\n"},
        {"the order's country first, the others by number", 5,
         [](int) {
             game.countries[1].ruler = 5;
             game.countries[1].rice = 0;
             game.countries[5].rice = 90;
             game.bushos[1].country = COUNTRY_EXILED;
         },
         4,
         u8"6 安房: 米 102 → 90\n"
         u8"2 越後: 米 224 → 0, 大名 氏02 殿 → 氏06 殿\n"
         u8"  氏02 殿: 居所 2 越後 → 流浪\n"},
        {"governance", 0, [](int) { game.countries[2].control = CONTROL_DELEGATED; }, 1,
         u8"3 磐城: 統治 (直轄国) → (委任地)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_world();
        int b = add_busho(0, RANK_GENERAL, 10, 100, 90);
        OrderSnapshot before;
        take_order_snapshot(before);
        c.order(b);
        char out[2048];
        EXPECT_EQ(describe_order_changes(before, c.country, out, sizeof out), c.figures);
        EXPECT_EQ(utf8(out), c.text);
    }
}

// A war changes many generals: the lines stay within the history's width, each figure whole,
// the later ones indented under the first.
TEST(OrderResults, ManyChangesFoldBetweenFiguresWithinTheWidth) {
    reset_world();
    for (int i = 0; i < 12; ++i) add_busho(0, RANK_GENERAL, 50, 200);
    OrderSnapshot before;
    take_order_snapshot(before);
    for (int i = 100; i < 112; ++i) {
        game.bushos[i].soldiers = 12;
        game.bushos[i].action = 170;
        game.bushos[i].country = 1;
    }
    game.countries[0].rice = 1;
    static char out[8192];
    EXPECT_EQ(describe_order_changes(before, 0, out, sizeof out), 1 + 12 * 3);
    EXPECT_LE(widest_line(out), 70);
    std::string text = utf8(out);
    size_t arrows = 0;
    for (size_t at = 0; (at = text.find(u8"→", at)) != std::string::npos; ++at) ++arrows;
    EXPECT_EQ(arrows, 1u + 12 * 3) << text;
    EXPECT_EQ(text.rfind(u8"1 陸前: 米 202 → 1\n  将100: 兵 50 → 12, 行動 200 → 170, 居所 1 陸前 → 2 越後\n", 0), 0u)
        << text;
    for (size_t at = text.find('\n'); at + 1 < text.size(); at = text.find('\n', at + 1))
        EXPECT_EQ(text.compare(at + 1, 2, "  "), 0) << text;
    // A buffer too small for the whole text gets a cut but terminated one.
    char small[40];
    describe_order_changes(before, 0, small, sizeof small);
    EXPECT_LT(std::string(small).size(), sizeof small);
}

}  // namespace
