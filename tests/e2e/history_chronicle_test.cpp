// The message history as a chronicle of a game: every message that stood on the screen is in
// it, those written over each other in place too, each line with its year and month and the
// countries named with their number.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "frame/text_history.h"
#include "tests/support/run_program.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The history's lines as F1 shows them, from the pages a script read with <home> and <pgdn>
// (the trace's screens after those keys), without their headings and in order.
std::vector<std::string> history_pages(const std::string& trace) {
    std::map<size_t, std::string> by_number;
    std::vector<std::string> all = lines_of(trace);
    static const std::regex range(R"((\d+)-(\d+)/(\d+))");  // "―― メッセージ履歴 ――  first-last/count"
    for (size_t i = 0; i < all.size(); ++i) {
        std::smatch m;
        if (all[i].find(u8"メッセージ履歴") == std::string::npos || !std::regex_search(all[i], m, range)) continue;
        size_t first = std::stoul(m[1]), last = std::stoul(m[2]);
        for (size_t n = first; n <= last && i + 1 + (n - first) < all.size(); ++n) by_number.emplace(n, all[i + 1 + (n - first)]);
    }
    std::vector<std::string> lines;
    for (const auto& [n, line] : by_number) lines.push_back(line);
    return lines;
}

std::string keys_reading_the_history() {
    std::string keys = "<f1><home>";
    for (int i = 0; i < HISTORY_LINES / 24 + 1; ++i) keys += "<pgdn>";
    return keys + "<esc>";
}

RunResult run_game(const std::string& dir, const std::string& keys, int seed) {
    HeadlessRun run;
    run.dir = dir;
    run.keys = keys;
    run.options = {"--seed=" + std::to_string(seed)};
    run.trace = true;
    run.guard_seconds = 120;
    return run_headless(run);
}

// January 1560 of seed 7 shows three revolts on one row, each over the last.
TEST(HistoryChronicle, RevoltsWrittenOverEachOtherAreAllKeptWithDateAndCountry) {
    std::string dir = fresh_dir("revolts");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the game's data files are not built";
    RunResult r = run_game(dir, "12215<enter>1" + keys_reading_the_history(), 7);
    ASSERT_EQ(r.status, 3) << r.err;
    std::vector<std::string> lines = history_pages(r.trace);
    std::vector<std::string> revolts;
    for (const std::string& l : lines)
        if (l.find(u8"一揆") != std::string::npos) revolts.push_back(l);
    EXPECT_EQ(revolts, (std::vector<std::string>{u8"1560年 1月 1 陸前で一揆が起きました！",
                                                 u8"1560年 1月 4 上野で一揆が起きました！",
                                                 u8"1560年 1月 9 相模で一揆が起きました！"}))
        << r.trace;
}

// More than a year of play: every message that stood on the screen while the game waited is in the
// history at the year's end, the oldest included, in order. A message naming countries by
// number alone is kept with their names: "12国" on the screen, "12 越中" in the history.
TEST(HistoryChronicle, AYearsMessagesAreAllKept) {
    std::string dir = fresh_dir("a-year");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the game's data files are not built";
    // 尾張 opens the military menu now and then and rests, from January 1560 to April 1561 of
    // seed 7: revolts, plagues, a war of the computer's.
    std::string year = "12215<enter>1";
    for (int m = 0; m < 12; ++m) year += m % 3 == 0 ? "51<space><esc>8" : "8";
    RunResult r = run_game(dir, year + keys_reading_the_history(), 7);
    ASSERT_EQ(r.status, 3) << r.err;

    // The messages: the left part of rows 3 and below of every screen at a pause.
    static const std::regex numbered_on_screen(u8R"((\d+) ?国)");
    static const std::regex numbered_in_history(u8R"((\d+) [^ ]+?(で|の|に|から))");
    std::vector<std::string> shown;
    int events_shown = 0;  // pauses for a revolt or a plague, each the message of one
    std::vector<std::string> all = lines_of(r.trace);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].rfind("== pause", 0) != 0) continue;
        size_t top = i;
        while (top > 0 && all[top - 1].rfind("== ", 0) != 0) --top;
        for (size_t row = top + 3; row < i; ++row) {
            std::string l = all[row].substr(0, all[row].find("   "));
            while (!l.empty() && l[0] == ' ') l.erase(0, 1);
            if (l.empty()) continue;
            events_shown += l.find(u8"一揆") != std::string::npos || l.find(u8"疫病") != std::string::npos;
            l = std::regex_replace(l, numbered_on_screen, "$1#");
            if (shown.empty() || shown.back() != l) shown.push_back(l);
        }
    }
    std::vector<std::string> kept = history_pages(r.trace);
    ASSERT_GT(shown.size(), 40u) << "a year shows its messages";
    for (std::string& l : kept) l = std::regex_replace(l, numbered_in_history, "$1#$2");
    for (const std::string& m : shown) {
        bool found = false;
        for (const std::string& l : kept) found = found || l.find(m) != std::string::npos;
        EXPECT_TRUE(found) << "not in the history: " << m;
    }
    // The month's events, each on the row of the one before: as many kept as were shown.
    int events_kept = 0;
    for (const std::string& l : kept)
        events_kept += l.find(u8"一揆") != std::string::npos || l.find(u8"疫病") != std::string::npos;
    EXPECT_EQ(events_kept, events_shown);
    EXPECT_GT(events_kept, 20);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front().rfind(u8"1560年 1月", 0), std::string::npos) << "the title's lines have no date";
    for (const std::string& l : history_pages(r.trace)) {
        if (l.find(u8"一揆") == std::string::npos && l.find(u8"疫病") == std::string::npos) continue;
        EXPECT_TRUE(std::regex_search(l, std::regex(u8R"(^15\d\d年..月 \d+ [^ ]+で)"))) << l;
    }
}

}  // namespace
