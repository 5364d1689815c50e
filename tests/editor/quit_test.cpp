// Leaving the editor with and without changes that are not yet saved.
#include <string>

#include "tests/editor/editor_fixture.h"

namespace {

const char question[] = u8"保存せずに終了しますか(Yes=1/No=2)";

TEST(EditorQuit, EscWithNothingChangedEndsAtOnce) {
    std::string dir = fresh_dir("edit-quit");
    write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
    // An edit that changes nothing, on a list already sorted, leaves nothing to lose.
    RunResult r = run_editor(dir, "e0<enter>2<esc> <esc>");
    EXPECT_EQ(r.status, 0);
}

TEST(EditorQuit, EscWithChangesAsksOnce) {
    std::string dir = fresh_dir("edit-quit-ask");
    write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
    const std::string change = "e0<enter>299<enter> ";
    RunResult asked = run_editor(dir, change + "<esc>");
    EXPECT_EQ(asked.status, 3);
    EXPECT_TRUE(starts_with(row_of(asked.screen, 0), question)) << asked.screen;

    RunResult yes = run_editor(dir, change + "<esc>x1");
    EXPECT_EQ(yes.status, 0);

    // No goes back to the list; the next ESC asks again.
    RunResult no = run_editor(dir, change + "<esc>2<end><esc>");
    EXPECT_EQ(no.status, 3);
    EXPECT_EQ(index_on_row(no.screen, 3), 18);
    EXPECT_TRUE(starts_with(row_of(no.screen, 0), question));

    // ESC that ends a search asks as well.
    RunResult search = run_editor(dir, change + "c4<enter><esc>");
    EXPECT_EQ(search.status, 3);
    EXPECT_TRUE(starts_with(row_of(search.screen, 0), question));
    EXPECT_TRUE(read_file(dir + "/REDIZ.INI") == scenario_bytes(sample_scenario()));
}

}  // namespace
