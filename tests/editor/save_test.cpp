// Saving: the lord check, the file-name prompt, the written file and failed writes.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "tests/editor/editor_fixture.h"

namespace {

std::string pad_to(const std::string& text, size_t width) {
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

TEST(EditorSave, LordCheckNamesTheFirstFailingCountry) {
    struct Case {
        const char* name;
        std::function<void(Scenario&)> change;
        const char* message;  // UTF-8
    } cases[] = {
        {"no lord", [](Scenario& s) { s.bs[6].rank = RANK_GENERAL; }, u8"5 国に城主がいません"},
        {"daimyo and castle lord", [](Scenario& s) { s.bs[1].rank = RANK_LORD; }, u8"1 国に城主が複数います"},
        {"two castle lords",
         [](Scenario& s) {
             s.bs[36].rank = RANK_LORD;
             s.bs[37].rank = RANK_LORD;
         },
         u8"28 国に城主が複数います"},
        {"first one reported",
         [](Scenario& s) {
             s.bs[13].rank = RANK_LORD;   // country 10: two lords
             s.bs[3].rank = RANK_GENERAL; // country 3: none
         },
         u8"3 国に城主がいません"},
        {"last country, its lord past the end of the list", [](Scenario& s) {
             s.bs[39].rank = RANK_GENERAL;
             s.bs[41].country = 29;  // past the free slot 40: not in the list
             s.bs[41].rank = RANK_LORD;
         },
         u8"30 国に城主がいません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s = sample_scenario();
        c.change(s);
        std::string dir = fresh_dir("edit-lords");
        write_file(dir + "/REDIZ.INI", scenario_bytes(s));
        RunResult shown = run_editor(dir, "s");
        EXPECT_EQ(shown.status, 3);
        EXPECT_TRUE(starts_with(row_of(shown.screen, 0), c.message)) << shown.screen;
    }
}

TEST(EditorSave, WritesTheTablesUnderTheTypedName) {
    Scenario s = sample_scenario();
    std::string dir = fresh_dir("edit-save");
    write_file(dir + "/REDIZ.INI", scenario_bytes(s));
    RunResult prompt = run_editor(dir, "sab");
    EXPECT_TRUE(starts_with(row_of(prompt.screen, 0), "Filename:ab")) << prompt.screen;

    RunResult r = run_editor(dir, "e0<enter>2100<enter> me5<enter>3777<enter> Sout.ini<enter>");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(starts_with(row_of(r.screen, 0), u8"セーブしました。")) << r.screen;
    s.bs[0].politics = 100;
    s.cs[5].rice = 777;
    EXPECT_TRUE(read_file(dir + "/out.ini") == scenario_bytes(s));

    // Saving over the loaded file itself; afterwards ESC ends without a question.
    RunResult over = run_editor(dir, "e1<enter>31<enter> sREDIZ.INI<enter> <esc>");
    EXPECT_EQ(over.status, 0) << over.screen;
    Scenario again = sample_scenario();
    again.bs[1].combat = 1;
    EXPECT_TRUE(read_file(dir + "/REDIZ.INI") == scenario_bytes(again));
}

// Y shows the first year and sets it; ESC keeps it; 1560 is written as the 0 of older files.
TEST(EditorSave, TheFirstYearIsShownSetAndSaved) {
    struct Case {
        const char* keys;
        const char* row0;  // the prompt as first shown
        int16_t word;      // the word saved
    } cases[] = {
        {"y1570<enter> Sout.ini<enter>", u8"開始年 1560->1570", 1570},
        {"Y1500<enter> Sout.ini<enter>", u8"開始年 1560->1500", 1500},
        {"y1499<enter><esc> Sout.ini<enter>", u8"開始年 1560->1499", 0},  // out of range: asked again
        {"y<esc> Sout.ini<enter>", u8"開始年 1560->", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Scenario s = sample_scenario();
        std::string dir = fresh_dir("edit-year");
        write_file(dir + "/REDIZ.INI", scenario_bytes(s));
        std::string shown_keys = c.keys;
        RunResult prompt = run_editor(dir, shown_keys.substr(0, shown_keys.find('<')));
        EXPECT_TRUE(starts_with(row_of(prompt.screen, 0), c.row0)) << prompt.screen;
        RunResult r = run_editor(dir, c.keys);
        EXPECT_TRUE(starts_with(row_of(r.screen, 0), u8"セーブしました。")) << r.screen;
        s.cs[0].reserved[0] = c.word;
        EXPECT_TRUE(read_file(dir + "/out.ini") == scenario_bytes(s));
    }
    // A file's own year is the one shown, and 1560 typed over it writes 0 again.
    Scenario s = sample_scenario();
    s.cs[0].reserved[0] = 1582;
    std::string dir = fresh_dir("edit-year-own");
    write_file(dir + "/REDIZ.INI", scenario_bytes(s));
    RunResult r = run_editor(dir, "y");
    EXPECT_TRUE(starts_with(row_of(r.screen, 0), u8"開始年 1582->")) << r.screen;
    run_editor(dir, "y1560<enter> Sout.ini<enter>");
    s.cs[0].reserved[0] = 0;
    EXPECT_TRUE(read_file(dir + "/out.ini") == scenario_bytes(s));
}

TEST(EditorSave, EmptyNameOrEscReturnsToTheListUnsaved) {
    for (const char* leave : {"<enter>", "<esc>", "abc<bs><bs><bs><enter>"}) {
        SCOPED_TRACE(leave);
        std::string dir = fresh_dir("edit-save-leave");
        write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
        RunResult r = run_editor(dir, std::string("s") + leave + "<end>");
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(row_of(r.screen, 0), std::string(72, ' ') + " 18/ 39");
    }
}

TEST(EditorSave, FailedWriteIsReportedAndLeavesTheOldFileWhole) {
    Scenario s = sample_scenario();
    std::string dir = fresh_dir("edit-save-fail");
    std::string original = scenario_bytes(s);
    write_file(dir + "/REDIZ.INI", original);

    // A name that cannot be written at all says why on the row; after a key the prompt comes
    // back on a clean row, and a name that works then saves. A read-only file is refused
    // like a name that cannot be created, and stays as it was.
    write_file(dir + "/ro.ini", original);
    ASSERT_EQ(chmod((dir + "/ro.ini").c_str(), 0444), 0);
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {
        {"REDIZ.INI/new.ini", "Not a directory"},  // its folder is a regular file
        {"no/such/new.ini", "No such file or directory"},
        {"ro.ini", "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string keys = std::string("e0<enter>250<enter> s") + c.name + "<enter>";
        RunResult r = run_editor(dir, keys);
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(row_of(r.screen, 0), pad_to(std::string("File Open Error: ") + c.reason, 72) + "  0/ 39")
            << r.screen;
        RunResult again = run_editor(dir, keys + " ");
        EXPECT_EQ(row_of(again.screen, 0), "Filename:" + std::string(63, ' ') + "  0/ 39") << again.screen;
        RunResult retry = run_editor(dir, keys + " ok.ini<enter>");
        EXPECT_TRUE(starts_with(row_of(retry.screen, 0), u8"セーブしました。")) << retry.screen;
        Scenario changed = s;
        changed.bs[0].politics = 50;
        EXPECT_TRUE(read_file(dir + "/ok.ini") == scenario_bytes(changed));
    }
    EXPECT_TRUE(read_file(dir + "/REDIZ.INI") == original);
    EXPECT_TRUE(read_file(dir + "/ro.ini") == original);

    // A write that fails part-way over the loaded file: the file-size limit lets the
    // temporary file grow to only part of the tables.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct rlimit small = old_limit;
    small.rlim_cur = 8192;
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    RunResult failed = run_editor(dir, "e0<enter>250<enter> sREDIZ.INI<enter>");
    RunResult part = run_editor(dir, "e0<enter>250<enter> sREDIZ.INI<enter> <esc>1");
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_TRUE(starts_with(row_of(failed.screen, 0), "File Write Error")) << failed.screen;
    EXPECT_EQ(part.status, 0) << part.screen;
    EXPECT_TRUE(read_file(dir + "/REDIZ.INI") == original);
}

}  // namespace
