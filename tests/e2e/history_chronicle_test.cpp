// The message history as a chronicle of a game: every message that stood on the screen is in
// it, those written over each other in place too, each line with its year and month and the
// countries named with their number.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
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
    for (size_t i = 0; i < all.size(); ++i) {
        // "―― メッセージ履歴 ――  first-last/count"
        size_t first = 0, last = 0;
        if (all[i].find(u8"メッセージ履歴") == std::string::npos ||
            std::sscanf(all[i].c_str() + all[i].find("  ") + 2, "%zu-%zu/", &first, &last) != 2)
            continue;
        for (size_t n = first; n <= last && i + 1 + (n - first) < all.size(); ++n) by_number.emplace(n, all[i + 1 + (n - first)]);
    }
    std::vector<std::string> lines;
    for (const auto& [n, line] : by_number) lines.push_back(line);
    return lines;
}

bool digit_at(const std::string& s, size_t i) { return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); }

// A country named by its number, as the screen names it ("12国", " 9 国") or as the history
// does ("12 越中で", "7 信濃に"), written "12#" either way, so that the two can be compared.
std::string numbered_as_on_screen(const std::string& s) {
    const std::string country = u8"国";
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (!digit_at(s, i) || (i > 0 && digit_at(s, i - 1))) {
            out += s[i++];
            continue;
        }
        size_t end = i;
        while (digit_at(s, end)) ++end;
        size_t after = end + (end < s.size() && s[end] == ' ' ? 1 : 0);
        out.append(s, i, end - i);
        if (s.compare(after, country.size(), country) == 0) {
            out += '#';
            i = after + country.size();
        } else {
            i = end;
        }
    }
    return out;
}
std::string numbered_as_in_history(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (!digit_at(s, i) || (i > 0 && digit_at(s, i - 1))) {
            out += s[i++];
            continue;
        }
        size_t end = i;
        while (digit_at(s, end)) ++end;
        out.append(s, i, end - i);
        i = end;
        if (end >= s.size() || s[end] != ' ') continue;
        // The name runs to the first particle after it, within one word.
        size_t word_end = s.find(' ', end + 1);
        if (word_end == std::string::npos) word_end = s.size();
        size_t particle = std::string::npos;
        for (const char* p : {u8"で", u8"の", u8"に", u8"から"}) {
            size_t at = s.find(p, end + 2);
            if (at < word_end && at < particle) particle = at;
        }
        if (particle == std::string::npos) continue;
        out += '#';
        i = particle;
    }
    return out;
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

// January 1560 of seed 2 shows three revolts on one row, each over the last.
TEST(HistoryChronicle, RevoltsWrittenOverEachOtherAreAllKeptWithDateAndCountry) {
    std::string dir = fresh_dir("revolts");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the game's data files are not built";
    RunResult r = run_game(dir, "12215<enter>1" + keys_reading_the_history(), 2);
    ASSERT_EQ(r.status, 3) << r.err;
    std::vector<std::string> lines = history_pages(r.trace);
    std::vector<std::string> revolts;
    for (const std::string& l : lines)
        if (l.find(u8"一揆") != std::string::npos) revolts.push_back(l);
    EXPECT_EQ(revolts, (std::vector<std::string>{u8"1560年 1月 11 三河で一揆が起きました！",
                                                 u8"1560年 1月 13 越前で一揆が起きました！",
                                                 u8"1560年 1月 19 近江で一揆が起きました！"}))
        << r.trace;
}

// More than a year of play: every message that stood on the screen while the game waited is in
// the history at its end, the oldest included. A message naming countries by number alone is
// kept with their names: "12国" on the screen, "12 越中" in the history.
TEST(HistoryChronicle, AYearsMessagesAreAllKept) {
    std::string dir = fresh_dir("a-year");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the game's data files are not built";
    // 尾張 opens the military menu now and then and rests, from January 1560 to April 1561 of
    // seed 2: revolts, plagues, a war of the computer's.
    std::string year = "12215<enter>1";
    for (int m = 0; m < 12; ++m) year += m % 3 == 0 ? "51<space><esc>8" : "8";
    RunResult r = run_game(dir, year + keys_reading_the_history(), 2);
    ASSERT_EQ(r.status, 3) << r.err;

    // The messages: the left part of rows 3 and below of every screen at a pause.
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
            l = numbered_as_on_screen(l);
            if (shown.empty() || shown.back() != l) shown.push_back(l);
        }
    }
    std::vector<std::string> kept = history_pages(r.trace);
    ASSERT_GT(shown.size(), 40u) << "a year shows its messages";
    for (std::string& l : kept) l = numbered_as_in_history(l);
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
    const std::string year_mark = u8"年";
    for (const std::string& l : history_pages(r.trace)) {
        if (l.find(u8"一揆") == std::string::npos && l.find(u8"疫病") == std::string::npos) continue;
        // "1560年 1月 12 越中で": the date, the number, the name.
        EXPECT_TRUE(l.compare(0, 2, "15") == 0 && l.compare(4, year_mark.size(), year_mark) == 0) << l;
        EXPECT_NE(numbered_as_in_history(l).find(u8"#で"), std::string::npos) << l;
        EXPECT_EQ(l.find(u8"国で"), std::string::npos) << l;
    }
}

}  // namespace
