// Files written where they belong and nowhere else: a link at a name the writers use never
// leads a write elsewhere, a file keeps its mode and its link, a read-only file stays as it
// is, and two programs saving in one folder at once each learn what really happened.
#include <gtest/gtest.h>
#include <errno.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/safe_write.h"
#include "game/game_state.h"
#include "game/save_file.h"
#include "game/scenario_file.h"
#include "host/host.h"
#include "tests/support/run_program.h"

namespace {

bool is_link(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

mode_t mode_of(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

int16_t write_bytes(const std::string& path, const std::string& bytes, bool* not_opened = nullptr,
                    int* error = nullptr) {
    const WriteChunk chunk = {bytes.data(), bytes.size()};
    return write_file_safely(path.c_str(), &chunk, 1, not_opened, error);
}

// Runs f in a child working in dir on the headless host, as the programs do in the game folder.
void in_child(const std::string& dir, const std::function<void()>& f) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(1);
        headless_host_open_script("");
        message_delay = 0;
        f();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Each writer, with a link left at a name it used to write first (or, for screenshots, at the
// first free names): the file the link leads to stays as it was.
TEST(FileSafety, ALinkAtANameTheWritersUseIsNeverWrittenThrough) {
    struct Case {
        const char* name;
        std::vector<const char*> links;  // names that lead to the victim ("*" prefix: to nowhere)
        std::function<void()> write;
        const char* written;  // where the new file must be
    } cases[] = {
        {"saved game", {"rediz.sav.tmp"}, [] { save_game(); }, "rediz.sav"},
        {"editor tables", {"REDIZ.INI.tmp"}, [] { write_tables("REDIZ.INI", countries, bushos); }, "REDIZ.INI"},
        {"screenshot",
         {"screenshot-001.bmp", "*screenshot-002.bmp"},
         [] {
             const WriteChunk chunk = {"BM", 2};
             char name[64];
             write_numbered_file("screenshot-%03d.bmp", 1, 999, &chunk, 1, name, sizeof name);
         },
         "screenshot-003.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("link-at-name"), elsewhere = fresh_dir("link-target");
        write_file(elsewhere + "/victim", "the player's own file");
        for (const char* link : c.links) {
            bool nowhere = link[0] == '*';
            std::string target = elsewhere + (nowhere ? "/nowhere" : "/victim");
            ASSERT_EQ(symlink(target.c_str(), (dir + "/" + (nowhere ? link + 1 : link)).c_str()), 0);
        }
        in_child(dir, c.write);
        EXPECT_EQ(read_file(elsewhere + "/victim"), "the player's own file");
        EXPECT_FALSE(file_exists(elsewhere + "/nowhere"));
        EXPECT_TRUE(file_exists(dir + "/" + c.written));
        EXPECT_FALSE(is_link(dir + "/" + c.written));
        EXPECT_EQ(names_in(dir).size(), c.links.size() + 1) << "a temporary file was left";
    }
}

// What is at the target before a write, and what the write must leave.
TEST(FileSafety, TheTargetKeepsItsModeAndItsLinkAndAReadOnlyFileIsRefused) {
    const mode_t mask = umask(0);
    umask(mask);
    struct Case {
        const char* name;
        std::function<void(const std::string& dir, const std::string& other)> make;
        int16_t result;
        bool not_opened;
        const char* holder;  // the file that holds the new bytes (or keeps the old ones):
                             // "dir/NAME" or "other/NAME"; "" for none
        mode_t mode;
        bool link_kept;
    } cases[] = {
        {"a 0600 file", [](const std::string& d, const std::string&) {
             write_file(d + "/f", "old");
             chmod((d + "/f").c_str(), 0600);
         }, 1, false, "dir/f", 0600, false},
        {"no file yet", [](const std::string&, const std::string&) {}, 1, false, "dir/f",
         static_cast<mode_t>(0644 & ~mask), false},
        {"a read-only file", [](const std::string& d, const std::string&) {
             write_file(d + "/f", "old");
             chmod((d + "/f").c_str(), 0444);
         }, 0, true, "dir/f", 0444, false},
        {"a link to a file elsewhere", [](const std::string& d, const std::string& o) {
             write_file(o + "/real", "old");
             chmod((o + "/real").c_str(), 0640);
             symlink((o + "/real").c_str(), (d + "/f").c_str());
         }, 1, false, "other/real", 0640, true},
        {"a relative link to a file not made yet", [](const std::string& d, const std::string& o) {
             symlink(("../" + o.substr(o.rfind('/') + 1) + "/real").c_str(), (d + "/f").c_str());
         }, 1, false, "other/real", static_cast<mode_t>(0644 & ~mask), true},
        {"a link to a read-only file", [](const std::string& d, const std::string& o) {
             write_file(o + "/real", "old");
             chmod((o + "/real").c_str(), 0444);
             symlink((o + "/real").c_str(), (d + "/f").c_str());
         }, 0, true, "other/real", 0444, true},
        {"a directory", [](const std::string& d, const std::string&) { mkdir((d + "/f").c_str(), 0755); }, 0, true,
         "", 0, false},
        // In a folder where anyone may add names, a link someone else left there is not followed.
        {"another user's link in a shared folder", [](const std::string& d, const std::string& o) {
             chmod(d.c_str(), 01777);
             write_file(o + "/real", "old");
             symlink((o + "/real").c_str(), (d + "/f").c_str());
             if (lchown((d + "/f").c_str(), geteuid() + 4242, getegid()) != 0) ADD_FAILURE() << "cannot give the link away";
         }, 0, true, "other/real", 0644, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("target-dir"), other = fresh_dir("target-other");
        c.make(dir, other);
        std::vector<std::string> before = names_in(dir);
        bool not_opened = !c.not_opened;
        int error = -1;
        EXPECT_EQ(write_bytes(dir + "/f", "new bytes", &not_opened, &error), c.result);
        EXPECT_EQ(not_opened, c.not_opened);
        EXPECT_EQ(error != 0, c.result == 0) << std::strerror(error);
        bool in_other = std::strncmp(c.holder, "other/", 6) == 0;
        if (*c.holder) {
            std::string holder = in_other ? other + "/" + (c.holder + 6) : dir + "/" + (c.holder + 4);
            EXPECT_EQ(read_file(holder), c.result ? "new bytes" : "old");
            EXPECT_EQ(mode_of(holder), c.mode);
        }
        EXPECT_EQ(is_link(dir + "/f"), c.link_kept);
        std::vector<std::string> after = names_in(dir);
        if (!before.empty() || c.result == 0) EXPECT_EQ(after, before) << "a temporary file was left";
        else EXPECT_EQ(after, std::vector<std::string>{"f"}) << "a temporary file was left";
        EXPECT_EQ(names_in(other).size(), in_other ? 1u : 0u) << "a temporary file was left";
    }
}

// Two programs saving in one folder over and over: each save told a success put a whole file
// in place, neither is told of a failure that did not happen, and no temporary file is left.
TEST(FileSafety, TwoProgramsSavingAtOnceAreBothToldTheTruth) {
    std::string dir = fresh_dir("two-savers");
    const std::string game[2] = {std::string(SAVE_FILE_SIZE, 'a'), std::string(SAVE_FILE_SIZE, 'b')};
    pid_t pids[2];
    for (int p = 0; p < 2; ++p) {
        pids[p] = fork();
        if (pids[p] == 0) {
            if (chdir(dir.c_str()) != 0) _exit(10);
            for (int round = 0; round < 300; ++round) {
                if (!write_bytes(SAVE_FILE, game[p])) _exit(1);  // told of a failure
                std::string found = read_file(SAVE_FILE);
                if (found != game[0] && found != game[1]) _exit(2);  // not a whole file
            }
            _exit(0);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "status " << status << " (1: a save was told it failed, 2: a save left a broken file)";
    }
    std::string found = read_file(dir + "/" + SAVE_FILE);
    EXPECT_TRUE(found == game[0] || found == game[1]);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{SAVE_FILE});
}

}  // namespace
