// Finding the BUSHO of a country.
#include <string>

#include "tests/editor/editor_fixture.h"

namespace {

// The entry on the first list row after each search step of the keys.
std::vector<int> tops_after(const Scenario& s, const std::string& before, const std::string& country,
                            int steps) {
    std::vector<int> tops;
    std::string dir = fresh_dir("edit-search");
    write_file(dir + "/REDIZ.INI", scenario_bytes(s));
    std::string keys = before + "c" + country + "<enter>";
    for (int i = 0; i < steps; ++i) {
        RunResult r = run_editor(dir, keys);
        EXPECT_EQ(r.status, 3);
        EXPECT_TRUE(starts_with(row_of(r.screen, 0), "'N' to next")) << r.screen;
        tops.push_back(index_on_row(r.screen, 3));
        keys += i % 2 ? "n" : "N";
    }
    return tops;
}

TEST(EditorSearch, FindsOneBushoAfterAnotherAndWrapsRound) {
    Scenario s = sample_scenario();  // country 4: slots 4 and 5; country 1: slots 0 and 1
    EXPECT_EQ(tops_after(s, "", "4", 4), (std::vector<int>{4, 5, 4, 5}));
    EXPECT_EQ(tops_after(s, "<end>", "1", 3), (std::vector<int>{0, 1, 0}));
    // The search starts after the BUSHO on the first row, not at him.
    EXPECT_EQ(tops_after(s, "<down><down><down><down>", "4", 2), (std::vector<int>{5, 4}));
}

TEST(EditorSearch, GoesOnAfterTheBushoFoundEvenWhenTheWindowStopsShort) {
    Scenario s = short_scenario(40);
    for (int i = 17; i <= 20; ++i) s.bs[i].country = 29;  // country 30: 17-20 and 29
    // From 19 on the window cannot put the find on top and stays at 18.
    EXPECT_EQ(tops_after(s, "", "30", 6), (std::vector<int>{17, 18, 18, 18, 18, 17}));
}

TEST(EditorSearch, KeyEndingTheSearchIsNoCommandButEscAlsoEndsTheEditor) {
    std::string dir = fresh_dir("edit-search-end");
    write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
    RunResult e = run_editor(dir, "c4<enter>e");
    EXPECT_EQ(e.status, 3);
    EXPECT_EQ(row_of(e.screen, 0), std::string(72, ' ') + "  4/ 39");
    RunResult esc = run_editor(dir, "c4<enter><esc>");
    EXPECT_EQ(esc.status, 0);
    RunResult cancel = run_editor(dir, "<end>c<esc><esc>");
    EXPECT_EQ(cancel.status, 0);
    EXPECT_EQ(index_on_row(cancel.screen, 3), 18);
}

TEST(EditorSearch, CountryWithoutBushoLeavesTheListWhereItWas) {
    std::string dir = fresh_dir("edit-search-none");
    write_file(dir + "/REDIZ.INI", scenario_bytes(short_scenario(24)));  // countries 1-24
    RunResult r = run_editor(dir, "<down><down>c31<enter>25<enter>");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(starts_with(row_of(r.screen, 0), u8"該当者がいません")) << r.screen;
    EXPECT_EQ(index_on_row(r.screen, 3), 2);
    Scenario s = short_scenario(40);
    s.bs[3].country = 28;
    s.bs[33].country = 28;
    write_file(dir + "/REDIZ.INI", scenario_bytes(s));
    RunResult again = run_editor(dir, "c4<enter> <esc>");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(index_on_row(again.screen, 3), 0);
}

}  // namespace
