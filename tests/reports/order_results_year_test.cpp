// A year of ordinary play, as the scripted players give it through the real menus, read back
// from the history: every order answered at the turn menu is followed by its result line
// before the next menu's answer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "files/program_hooks.h"
#include "frame/screen.h"
#include "frame/sjis.h"
#include "frame/text_history.h"
#include "game/autoplay.h"
#include "tables/game_state.h"
#include "reports/playability_report.h"
#include "reports/scripted_player.h"
#include "game/startup.h"
#include "host/host.h"
#include "tests/support/run_program.h"

namespace {

std::vector<std::string> kept;
uint32_t seen = 0;

std::string line_text(int i) {
    const TextCell* cells = history_line(i);
    std::string sjis;
    for (int c = 0; c < SCREEN_COLS; ++c) sjis += (cells[c].kind == CELL_EMPTY || cells[c].kind == CELL_BROKEN) ? ' ' : static_cast<char>(cells[c].byte);
    while (!sjis.empty() && sjis.back() == ' ') sjis.pop_back();
    char utf8[400];
    sjis_to_utf8(sjis.c_str(), utf8, sizeof utf8);
    // Every line starts with its year and month ("1560年 1月 "): the order and its result after it.
    std::string line = utf8;
    const std::string year = u8"年", month = u8"月 ";
    if (line.size() > 4 + year.size() + 2 + month.size() && line.compare(4, year.size(), year) == 0 &&
        line.compare(4 + year.size() + 2, month.size(), month) == 0)
        line.erase(0, 4 + year.size() + 2 + month.size());
    return line;
}

const char* const LOST = "<lines given way>";

// After every month: the lines added since the last one. A month with a battle on the
// battlefield can add more than the history holds; what gave way is marked.
void keep_new_lines() {
    uint32_t fresh = history_added() - seen;
    seen = history_added();
    if (fresh > static_cast<uint32_t>(history_count())) {
        kept.push_back(LOST);
        fresh = static_cast<uint32_t>(history_count());
    }
    for (int i = history_count() - static_cast<int>(fresh); i < history_count(); ++i) kept.push_back(line_text(i));
}

bool starts_with(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

TEST(OrderResultsYear, EveryOrderOfAYearOfScriptedPlayHasItsResultLine) {
    const std::string menu_row = u8"(5)軍事  (6)人事　(7)進行  (8)休養";
    struct Case {
        int strategy, seed, country;
    } cases[] = {{STRATEGY_DEVELOP, 3, 14}, {STRATEGY_CONQUER, 5, 14}, {STRATEGY_CONQUER, 9, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strategy_names[c.strategy]) + " seed " + std::to_string(c.seed));
        std::string dir = fresh_dir("year");
        if (!copy_game_data(dir)) GTEST_SKIP() << "the game's data files are not built";
        ASSERT_EQ(chdir(dir.c_str()), 0);
        HostOptions o;
        o.kind = HOST_HEADLESS;
        o.seed = c.seed;
        o.dump_path = nullptr;
        host_open(o);
        history_forget();
        kept.clear();
        scripted_player_turns = 0;
        seen = history_added();
        game = GameState{};
        world.modes.autoplay_years = static_cast<int16_t>(scripted_player_years(c.strategy, 1));
        hooks.autoplay_month = keep_new_lines;
        scripted_player_open(c.strategy, c.country);
        world.modes.battle_ai_both_sides = 1;
        game_main("REDIZ.INI");
        hooks.autoplay_month = nullptr;

        // Each answer of the turn menu ("->N" under its last row) is an order; information
        // and the system menu are orders only when they change something or are refused.
        // A country's result line starts with its number and name.
        std::vector<std::string> heads;
        for (int k = 0; k < COUNTRY_COUNT; ++k) {
            char head[80], utf8[160];
            std::snprintf(head, sizeof head, "%d %s:", k + 1, country_name(k).s);
            sjis_to_utf8(head, utf8, sizeof utf8);
            heads.push_back(utf8);
        }
        int orders = 0, with_result = 0, pending = 0, gaps = 0;
        std::string missing;
        for (size_t i = 1; i < kept.size(); ++i) {
            if (kept[i] == LOST) {
                ++gaps;
                orders -= pending;
                pending = 0;
                continue;
            }
            if (kept[i - 1] == menu_row && starts_with(kept[i], "->")) {
                if (pending) missing += kept[i - 1] + " " + kept[i] + "\n";
                char choice = kept[i].size() > 2 ? kept[i][2] : '?';
                pending = choice != '1' && choice != '7';
                orders += pending;
                continue;
            }
            for (const std::string& head : heads)
                if (pending && starts_with(kept[i], head)) {
                    pending = 0;
                    ++with_result;
                }
        }
        std::printf("%s, seed %d: %d turns, %d orders read back, %d of them with a result line (%d months "
                    "added more lines than the history holds)\n",
                    strategy_names[c.strategy], c.seed, scripted_player_turns, orders, with_result, gaps);
        EXPECT_GT(orders, 12);
        EXPECT_EQ(with_result, orders) << missing;
    }
}

}  // namespace
