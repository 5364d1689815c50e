// Running the programs headless from the tests: a key script in, the final screen out.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct RunResult {
    int status = -1;         // exit status (128 + signal when killed)
    std::string screen;      // the final text screen (the dump), UTF-8
    std::string trace;       // the trace, when asked for
    std::string out;         // standard output (the dump is not in it)
    std::string err;         // standard error
};

struct HeadlessRun {
    std::string program = REDIZ_BIN;      // or REDIZ_EDIT_BIN
    std::string dir;                      // working folder (the game folder)
    std::string keys;                     // key script text (hosts' notation)
    std::vector<std::string> options;     // more options, e.g. "--seed=7"
    std::vector<std::string> args;        // after the options, e.g. a scenario path
    bool trace = false;
    bool dump = true;                     // false: no --dump, so nobody sees the screen
    std::string plane_path;               // when set, --plane=that file
    unsigned guard_seconds = 0;           // when set, a run still going after them is killed
                                          // (status 128 + SIGALRM): a hang fails, not blocks
};

RunResult run_headless(const HeadlessRun& run);

// The running test's own folder, made on first use under $TMPDIR (or /tmp): removed when the
// test passes, kept with its path printed when it fails.
std::string test_dir();
// A fresh empty folder of that name in the running test's folder.
std::string fresh_dir(const std::string& name);
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
// The names in a folder ("." and ".." left out), sorted: to see that no temporary file is left.
std::vector<std::string> names_in(const std::string& dir);

// The game's data files for tests: the shipped ones when they are built, copied into dir.
// Returns false when they are not there (the test should then GTEST_SKIP or use fixtures).
bool copy_game_data(const std::string& dir);
// Small data files made by the tests themselves: a scenario with a few generals in every
// country, a picture file with simple pictures 0..17, and battlefields of plain land with
// a keep, so that start-up succeeds without the shipped data.
void write_fixture_data(const std::string& dir);
// A fresh folder `name` with the small data files, whose scenario is read into cs and bs,
// changed by `change` and written back; returns the folder.
struct Country;
struct Busho;
std::string changed_fixture_dir(const std::string& name, Country* cs, Busho* bs, const std::function<void()>& change);

// Compares two text screens line by line; on a difference the message shows both with
// row numbers and marks the rows that differ.
::testing::AssertionResult screens_match(const std::string& actual, const std::string& expected);
// Keeps only rows first..last of a screen (inclusive), for comparing a part of it.
std::string screen_row_range(const std::string& screen, int first, int last);
