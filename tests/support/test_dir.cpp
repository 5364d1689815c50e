// Every test's files in a folder of its own under $TMPDIR (or /tmp), made on first use with
// mkdtemp so that tests run side by side never meet, and removed when the test has passed.
// A failed test keeps its folder and says where it is, for looking at what it left.
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/run_program.h"

namespace {

int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
    remove(path);
    return 0;
}

void remove_tree(const std::string& path) {
    nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// The folder of the running test, and of what is made outside any test (a suite's set-up):
// the first goes with its test, the second with the program.
std::string test_root, program_root;
pid_t made_by = 0;  // a forked child leaves its parent's folders alone

std::string make_root() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/rediz-test-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a folder like " << pattern;
        return "/nonexistent";
    }
    return pattern;
}

// The programs a test starts keep their runtime files (a sound server's) in the test's
// folder as well, not in /tmp: it is their XDG_RUNTIME_DIR while the test runs.
std::string outer_runtime_dir;
bool outer_runtime_set = false;

void runtime_dir_in(const std::string& root) {
    static bool saved = false;
    if (!saved) {
        const char* outer = std::getenv("XDG_RUNTIME_DIR");
        outer_runtime_set = outer != nullptr;
        if (outer) outer_runtime_dir = outer;
        saved = true;
    }
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
}

void runtime_dir_back() {
    if (outer_runtime_set) setenv("XDG_RUNTIME_DIR", outer_runtime_dir.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
}

void finish(std::string& root, bool failed, const std::string& what) {
    if (root.empty() || getpid() != made_by) return;
    runtime_dir_back();
    if (failed) std::fprintf(stderr, "%s failed: its files are kept in %s\n", what.c_str(), root.c_str());
    else remove_tree(root);
    root.clear();
}

class Keeper : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        finish(test_root, info.result()->Failed(),
               std::string(info.test_suite_name()) + "." + info.name());
    }
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        finish(program_root, unit.Failed(), "the test program");
    }
};

}  // namespace

std::string test_dir() {
    bool in_test = ::testing::UnitTest::GetInstance()->current_test_info() != nullptr;
    std::string& root = in_test ? test_root : program_root;
    if (root.empty()) {
        static bool listening = false;
        if (!listening) {
            ::testing::UnitTest::GetInstance()->listeners().Append(new Keeper);
            listening = true;
        }
        root = make_root();
        made_by = getpid();
        runtime_dir_in(root);
    }
    return root;
}

std::string fresh_dir(const std::string& name) {
    std::string p = test_dir() + "/" + name;
    remove_tree(p);
    mkdir(p.c_str(), 0755);
    return p;
}
