// F4 as a player meets it: at the title, the country's menu, a domestic order, the rice of a
// war, a defence and a battle, the page of that prompt shows in the trace, closing it gives
// the screen back as it was, and the game goes on exactly as the same keys without F4 do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

// One screen of a trace and what followed it: a key taken ("key <f4>"; its number left out,
// since F4 presses shift them) or a pause ("pause 10").
struct TraceStep {
    std::string screen;
    std::string event;
};

std::vector<TraceStep> trace_steps(const std::string& trace) {
    std::vector<TraceStep> steps;
    size_t at = 0;
    std::string screen;
    while (at < trace.size()) {
        size_t end = trace.find('\n', at);
        if (end == std::string::npos) end = trace.size();
        std::string line = trace.substr(at, end - at);
        at = end + 1;
        if (line.rfind("== key ", 0) == 0) {
            steps.push_back({screen, "key " + line.substr(line.find(": ") + 2)});
            screen.clear();
        } else if (line.rfind("== pause ", 0) == 0) {
            steps.push_back({screen, line.substr(3)});
            screen.clear();
        } else {
            screen += line + "\n";
        }
    }
    return steps;
}

struct HelpShown {
    std::string page;      // the page's first screen
    std::string scrolled;  // its screen after the keys pressed on it, before the last
};

// Takes the help pages out of `with`: each F4 and the keys read while its page stood. The
// screen a page closes onto must be the one it opened over. Returns the pages.
std::vector<HelpShown> take_out_pages(std::vector<TraceStep>& with) {
    std::vector<HelpShown> pages;
    std::vector<TraceStep> rest;
    for (size_t i = 0; i < with.size(); ++i) {
        if (with[i].event != "key <f4>") {
            rest.push_back(with[i]);
            continue;
        }
        size_t j = i + 1;
        while (j < with.size() && with[j].event != "key <esc>" && with[j].event != "key <f4>") ++j;
        if (j + 1 >= with.size()) {
            ADD_FAILURE() << "a page that never closed";
            break;
        }
        pages.push_back({with[i + 1].screen, with[j].screen});
        EXPECT_TRUE(screens_match(with[j + 1].screen, with[i].screen)) << "the screen given back";
        i = j;
    }
    with = rest;
    return pages;
}

struct HelpCase {
    const char* name;
    std::string program;
    std::vector<std::string> options;
    std::vector<std::string> keys;  // the keys in pieces; "|" marks where F4's keys go
    std::vector<std::string> pressed;  // what is pressed at each "|"
    std::vector<std::string> headings;  // what each page's first row says
    std::string scrolled;  // a line only the last page's scrolled screen shows ("" for none)
    int status;            // how the program ends: 0 quit, 3 the keys used up
};

std::string join(const HelpCase& c, bool with_help) {
    std::string s;
    for (size_t i = 0; i < c.keys.size(); ++i) {
        s += c.keys[i];
        if (with_help && i < c.pressed.size()) s += c.pressed[i];
    }
    return s;
}

TEST(HelpPageRun, EachPromptShowsItsPageAndTheGameGoesOnAsWithout) {
    // The hot-seat fixture's war: player 1 (陸前) marches on player 2's 越後 with the daimyo
    // alone and 50 rice; player 2 defends with the lord; the defender's cavalry waits twice
    // and the attacker withdraws; player 2 asks for the save; in February player 1 quits.
    const HelpCase cases[] = {
        {"the game, in a war between two players",
         REDIZ_BIN,
         {"--seed=1", "--players=2"},
         {"", "112" "1<enter>1" "1<enter>" "2<enter>1" "<space>", "2", "<esc>" "532<enter><space><esc>",
          "50<enter>1<space>" "<space>", "<esc>", "55" "41<enter>" "<space>721" "8" "8" "<space>711"},
         {"<f4><esc>", "<f4><esc>", "<f4><f4>", "<f4><esc>", "<f4><esc>", "<f4><pgdn><esc>"},
         {u8"ヘルプ：タイトル画面", u8"ヘルプ：国のメニュー", u8"ヘルプ：内政", u8"ヘルプ：兵糧と出陣",
          u8"ヘルプ：守り", u8"ヘルプ：戦"},
         u8"攻めると受ける損害は0.7倍です。",
         0},
        {"the game in English",
         REDIZ_BIN,
         {"--seed=1", "--lang=en"},
         {"", "11" "2" "1<enter>1", "8"},
         {"<f4><esc>", "<f4><esc>"},
         {"-- Help: the title screen --", "-- Help: the country's menu --"},
         "",
         3},
        {"the editor",
         REDIZ_EDIT_BIN,
         {"--seed=1"},
         {"", "E", "<esc>" "<down>"},
         {"<f4><esc>", "<f4><esc>"},
         {u8"ヘルプ：シナリオエディタ", u8"ヘルプ：項目を直す"},
         "",
         3},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dirs[2] = {fresh_dir("help-without"), fresh_dir("help-with")};
        auto run = [&](bool with_help) {
            HeadlessRun r;
            r.program = c.program;
            r.dir = dirs[with_help];
            write_fixture_data(r.dir);
            r.keys = join(c, with_help);
            r.options = c.options;
            r.options.push_back("--record=" + r.dir + "/keys.rec");
            r.trace = true;
            r.guard_seconds = 60;
            return run_headless(r);
        };
        RunResult with = run(true), without = run(false);
        ASSERT_EQ(without.status, c.status) << without.err << without.screen;
        ASSERT_EQ(with.status, c.status) << with.err << with.screen;
        EXPECT_TRUE(screens_match(with.screen, without.screen));
        for (const char* file : {"/rediz.sav", "/keys.rec"})
            EXPECT_EQ(read_file(dirs[1] + file), read_file(dirs[0] + file))
                << file << ": the game is the same, and the record holds no F4";

        std::vector<TraceStep> steps = trace_steps(with.trace), plain = trace_steps(without.trace);
        std::vector<HelpShown> pages = take_out_pages(steps);
        ASSERT_EQ(pages.size(), c.headings.size());
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_NE(pages[i].page.substr(0, pages[i].page.find('\n')).find(c.headings[i]), std::string::npos)
                << "page " << i << ":\n" << pages[i].page;
        if (*c.scrolled.c_str()) {
            EXPECT_EQ(pages.back().page.find(c.scrolled), std::string::npos);
            EXPECT_NE(pages.back().scrolled.find(c.scrolled), std::string::npos) << pages.back().scrolled;
        }
        // Without the pages the trace is the other one's, every screen and every pause: no
        // time passed while a page stood.
        ASSERT_EQ(steps.size(), plain.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            ASSERT_EQ(steps[i].event, plain[i].event) << "step " << i;
            ASSERT_TRUE(screens_match(steps[i].screen, plain[i].screen)) << "step " << i;
        }
    }
}

}  // namespace
