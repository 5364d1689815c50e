// F4's help page: every topic's text in every language fits the page with the keys of any
// prompt under it, a page longer than the screen scrolls to its last line, and the key is
// the host's only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/screen.h"
#include "frame/sjis.h"
#include "host/help_page.h"
#include "host/host.h"
#include "text/text.h"
#include "ui/console.h"

namespace {

std::string utf8(const char* sjis) {
    char out[512];
    sjis_to_utf8(sjis, out, sizeof out);
    return out;
}

std::string row_text(int row) {
    char buf[400];
    screen_row_utf8(row, buf, sizeof buf);
    return buf;
}

// The page's body starts at column 1 and leaves the last column free.
constexpr int PAGE_WIDTH = SCREEN_COLS - 2;

TEST(HelpPage, EveryTopicInEveryLanguageHasAHeadingAndFitsThePageWithAnyKeys) {
    const Language kept = text_language;
    std::string wide, missing;
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        text_language = static_cast<Language>(lang);
        for (int t = 0; t < HELP_TOPIC_COUNT; ++t) {
            for (int k = 0; k < HELP_KEYS_COUNT; ++k) {
                help_topic_set(static_cast<HelpTopic>(t));
                // The widest numbers a prompt asks for: 1 to 999 gold.
                help_keys_set(static_cast<HelpKeys>(k), 1, 999);
                char lines[HELP_LINES_MAX][HELP_LINE_BYTES];
                int n = help_page_lines(lines, HELP_LINES_MAX);
                ASSERT_LT(n, HELP_LINES_MAX) << "a page cut short";
                std::string where = std::string(language_codes[lang]) + " topic " + std::to_string(t) + ": ";
                if (n < 2 || std::strlen(lines[1]) == 0) missing += where + utf8(lines[0]) + "\n";
                // A Shift-JIS byte is one cell.
                for (int i = 0; i < n; ++i)
                    if (static_cast<int>(std::strlen(lines[i])) > PAGE_WIDTH) wide += where + utf8(lines[i]) + "\n";
            }
        }
    }
    text_language = kept;
    help_topic_set(HELP_NONE);
    help_keys_set(HELP_KEYS_NONE);
    EXPECT_TRUE(missing.empty()) << "topics with a heading and nothing under it:\n" << missing;
    EXPECT_TRUE(wide.empty()) << "lines wider than the page:\n" << wide;
}

// Each topic has its own text: a table entry copied onto the next would show the wrong page.
TEST(HelpPage, TopicsAndKeysHaveTextsOfTheirOwn) {
    std::vector<int> seen(TEXT_COUNT, 0);
    for (int t = 0; t < HELP_TOPIC_COUNT; ++t) ++seen[help_topic_text(static_cast<HelpTopic>(t))];
    for (int k = HELP_KEYS_NONE + 1; k < HELP_KEYS_COUNT; ++k) ++seen[help_keys_text(static_cast<HelpKeys>(k))];
    for (int id = 0; id < TEXT_COUNT; ++id) EXPECT_LE(seen[id], 1) << utf8(text_tables[LANG_JA][id]);
    // The keys of a choice name its range.
    help_topic_set(HELP_TURN_MENU);
    help_keys_set(HELP_KEYS_CHOICE, 1, 8);
    char lines[HELP_LINES_MAX][HELP_LINE_BYTES];
    int n = help_page_lines(lines, HELP_LINES_MAX);
    std::string all;
    for (int i = 0; i < n; ++i) all += utf8(lines[i]) + "\n";
    EXPECT_NE(all.find(u8"1～8"), std::string::npos) << all;
    EXPECT_NE(all.find(u8"国のメニュー"), std::string::npos) << all;
    help_topic_set(HELP_NONE);
    help_keys_set(HELP_KEYS_NONE);
}

std::vector<uint16_t> page_keys;
size_t page_next = 0;
std::vector<std::string> bottom_lines, hints;

uint16_t take_for_page() {
    bottom_lines.push_back(row_text(screen.rows - 2));
    hints.push_back(row_text(screen.rows - 1));
    return page_next < page_keys.size() ? page_keys[page_next++] : HELP_KEY;
}

TEST(HelpPage, ALongPageScrollsToItsLastLineAndGivesTheScreenBack) {
    ASSERT_EQ(headless_host_open_script(""), 1);
    write_at(0, 4, "->");
    show_cursor();
    Screen before = screen;
    EXPECT_FALSE(help_page_claims(0x3B00, take_for_page)) << "F1 is the history's";
    EXPECT_FALSE(help_page_claims('4', take_for_page));

    help_topic_set(HELP_BATTLE_MENU);
    help_keys_set(HELP_KEYS_CHOICE, 1, 7);
    char lines[HELP_LINES_MAX][HELP_LINE_BYTES];
    int n = help_page_lines(lines, HELP_LINES_MAX);
    ASSERT_GT(n - 1, screen.rows - 2) << "the battle's page is longer than a screen";
    const std::string last = utf8(lines[n - 1]);

    page_keys = {0x5100, 0x5100, 0x4800, 0x4900, 'x', 0x011B};  // PgDn PgDn Up PgUp x ESC
    page_next = 0;
    bottom_lines.clear();
    hints.clear();
    ASSERT_TRUE(help_page_claims(HELP_KEY, take_for_page));
    ASSERT_EQ(bottom_lines.size(), 6u);
    EXPECT_NE(bottom_lines[0], " " + last) << "the first page";
    EXPECT_EQ(bottom_lines[1], " " + last) << "PgDn reaches the last line";
    EXPECT_EQ(bottom_lines[2], " " + last) << "and stays there";
    EXPECT_EQ(bottom_lines[4], bottom_lines[0]) << "Up and PgUp lead back to the first page";
    EXPECT_EQ(bottom_lines[5], bottom_lines[4]) << "another key changes nothing";
    EXPECT_NE(hints[0].find("PgDn"), std::string::npos) << "the hint says it scrolls: " << hints[0];

    EXPECT_EQ(std::memcmp(screen.cells, before.cells, sizeof screen.cells), 0);
    EXPECT_TRUE(screen.cursor_visible);

    // F4 closes it too; a page that fits says only how to close.
    help_topic_set(HELP_TITLE);
    help_keys_set(HELP_KEYS_NONE);
    page_keys = {HELP_KEY};
    page_next = 0;
    hints.clear();
    ASSERT_TRUE(help_page_claims(HELP_KEY, take_for_page));
    EXPECT_EQ(page_next, 1u);
    EXPECT_EQ(hints[0].find("PgDn"), std::string::npos) << hints[0];
    help_topic_set(HELP_NONE);
}

}  // namespace
