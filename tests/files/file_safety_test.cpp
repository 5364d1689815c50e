// Files written where they belong and nowhere else: a link at a name the writers use never
// leads a write elsewhere, a file keeps its mode and its link, a read-only file stays as it
// is, and two programs saving in one folder at once each learn what really happened.
#include <gtest/gtest.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "files/safe_write.h"
#include "tables/game_state.h"
#include "game/save_file.h"
#include "tables/scenario_file.h"
#include "tables/world.h"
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
        game.message_delay = 0;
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
            {"editor tables",
             {"REDIZ.INI.tmp"},
             [] { write_tables("REDIZ.INI", game.countries, game.bushos); },
             "REDIZ.INI"},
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

// Runs f in a child as the user uid (group uid too, and the shared group), as root may; the
// child's status: f's, or 99 when the system would not let the child become that user.
constexpr uid_t PLAYER = 4301, OTHER = 4302;
constexpr gid_t SHARED_GROUP = 4303;
int as_user(uid_t uid, const std::function<int()>& f) {
    pid_t pid = fork();
    if (pid == 0) {
        gid_t groups[] = {SHARED_GROUP};
        if (setgroups(1, groups) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(99);
        _exit(f());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// A link planted at the save's name by another user leads the save onto the player's own file
// elsewhere unless the folder's openness is looked at: in a folder others may write to
// (anyone, or a group; sticky or not) only a link of the writer or of the folder's owner is
// followed. Elsewhere a link is followed as before.
TEST(FileSafety, AnotherUsersLinkInAFolderOthersMayWriteToIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as two users of its own making";
    if (as_user(PLAYER, [] { return 0; }) == 99) GTEST_SKIP() << "this system will not switch users";
    // The two users must reach the folders made inside this test's own, private folder.
    ASSERT_EQ(chmod(test_dir().c_str(), 0711), 0);
    struct Case {
        const char* name;
        uid_t folder_owner;
        gid_t folder_group;
        mode_t folder_mode;
        uid_t link_owner;
        bool followed;
    } cases[] = {
        {"open to all, not sticky", PLAYER, PLAYER, 0777, OTHER, false},
        {"open to all and sticky", 0, 0, 01777, OTHER, false},
        {"open to a group and sticky", 0, SHARED_GROUP, 01770, OTHER, false},
        {"open to a group", PLAYER, SHARED_GROUP, 0775, OTHER, false},
        {"open to all, the player's own link", 0, 0, 0777, PLAYER, true},
        {"open to all, the folder owner's link", OTHER, OTHER, 0777, OTHER, true},
        {"open to the player alone, another's link", PLAYER, PLAYER, 0755, OTHER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("open-folder"), home = fresh_dir("player-home");
        std::string victim = home + "/victim", link = dir + "/" + SAVE_FILE;
        write_file(victim, "the player's own file");
        ASSERT_EQ(chown(home.c_str(), PLAYER, PLAYER), 0);
        ASSERT_EQ(chown(victim.c_str(), PLAYER, PLAYER), 0);
        ASSERT_EQ(chown(dir.c_str(), c.folder_owner, c.folder_group), 0);
        ASSERT_EQ(chmod(dir.c_str(), c.folder_mode), 0);
        bool may_plant = (c.folder_mode & 0002) || (c.folder_mode & 0020) || c.folder_owner == c.link_owner;
        if (may_plant) {
            ASSERT_EQ(as_user(c.link_owner, [&] { return symlink(victim.c_str(), link.c_str()) == 0 ? 0 : 1; }), 0);
        } else {  // left there by someone the folder let in once
            ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
            ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);
        }
        int saved = as_user(PLAYER, [&] { return write_bytes(link, "a saved game") == 1 ? 0 : 1; });
        EXPECT_EQ(saved, c.followed ? 0 : 1);
        EXPECT_EQ(read_file(victim), c.followed ? "a saved game" : "the player's own file");
        EXPECT_TRUE(is_link(link));
    }
}

// The temporary a save killed halfway leaves beside target in dir: its name.
std::string temporary_of_a_killed_save(const std::string& dir, const std::string& target) {
    std::vector<std::string> before = names_in(dir);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(1);
        file_write = [](const void*, size_t, FILE*) -> size_t { _exit(0); };  // killed in the write
        write_bytes(target, "half a save");
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const std::string& name : names_in(dir))
        if (std::find(before.begin(), before.end(), name) == before.end()) return name;
    ADD_FAILURE() << "the killed save left no temporary";
    return "";
}

// The temporaries that killed saves leave beside their file are removed when the program
// starts next: only the user's own regular files of the writer's drawing, beside the file
// the program saves (or, filling the game folder, a file it fills), and only once no save
// could still be writing them.
TEST(FileSafety, StaleTemporariesOfOursAreRemovedAtTheNextStart) {
    struct Program {
        const char* bin;
        const char* target;  // the file the program saves
        bool fills;          // the program fills the game folder (a kill in the first fill)
    } programs[] = {{REDIZ_BIN, SAVE_FILE, false},  {REDIZ_EDIT_BIN, "REDIZ.INI", false},
                    {REDIZ_BIN, "rediz.cg2", true}, {REDIZ_BIN, "rediz.map", true},
                    {REDIZ_BIN, "REDIZ.INI", true}};
    const char* had_home = std::getenv("REDIZ_HOME");
    std::string outer_home = had_home ? had_home : "";
    struct Case {
        const char* name;
        bool old, removed;
        std::function<void(const std::string& path)> change;  // on a killed save's temporary
        const char* other_name;  // instead: a file of this name (NAME: the target's)
    } cases[] = {
        {"a killed save's, an hour old", true, true, nullptr, nullptr},
        {"a killed save's, just written (a save may be going on)", false, false, nullptr, nullptr},
        {"a link in its place", true, false, [](const std::string& p) {
             unlink(p.c_str());
             symlink("nowhere", p.c_str());
         }, nullptr},
        {"a folder in its place", true, false, [](const std::string& p) {
             unlink(p.c_str());
             mkdir(p.c_str(), 0755);
         }, nullptr},
        {"another user's", true, false, [](const std::string& p) {
             if (geteuid() == 0 && chown(p.c_str(), 4302, 4302) != 0) ADD_FAILURE() << "cannot give it away";
         }, nullptr},
        {"six letters not of the writer's drawing", true, false, nullptr, "NAME.backup"},
        {"six digits not of the writer's drawing", true, false, nullptr, "NAME.copy01"},
        // Names a person gives a copy, which a check letter alone would have let pass.
        {"a person's copy NAME.save10", true, false, nullptr, "NAME.save10"},
        {"a person's copy NAME.copy07", true, false, nullptr, "NAME.copy07"},
        {"a person's copy NAME.202408", true, false, nullptr, "NAME.202408"},
        {"a person's hidden copy", true, false, nullptr, ".NAME.tmp-copy"},
        {"a killed save's of another file", true, false, nullptr, "other.sav"},
    };
    for (const Program& p : programs) {
        SCOPED_TRACE(p.bin);
        std::string dir = fresh_dir("stale-temporaries");
        write_fixture_data(dir);
        std::vector<std::string> made;
        for (const Case& c : cases) {
            std::string name;
            std::string other = c.other_name ? c.other_name : "";
            if (size_t at = other.find("NAME"); at != std::string::npos) {
                name = other.substr(0, at) + p.target + other.substr(at + 4);
                write_file(dir + "/" + name, "the player's own copy");
            } else {
                name = temporary_of_a_killed_save(dir, other.empty() ? p.target : other);
            }
            if (c.change) c.change(dir + "/" + name);
            if (c.old) {
                struct timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
                EXPECT_EQ(utimensat(AT_FDCWD, (dir + "/" + name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
            }
            made.push_back(name);
        }
        HeadlessRun run;
        run.program = p.bin;
        run.dir = dir;
        run.options = {"--seed=5"};
        if (p.fills) {
            std::string shipped = fresh_dir("shipped");
            write_fixture_data(shipped);
            setenv("REDIZ_HOME", dir.c_str(), 1);
            run.options.push_back("--data=" + shipped);
        }
        RunResult r = run_headless(run);
        had_home ? setenv("REDIZ_HOME", outer_home.c_str(), 1) : unsetenv("REDIZ_HOME");
        EXPECT_EQ(r.status, 3) << r.screen << r.err;
        for (size_t i = 0; i < made.size(); ++i) {
            if (geteuid() != 0 && std::string(cases[i].name) == "another user's") continue;
            struct stat st;
            EXPECT_EQ(lstat((dir + "/" + made[i]).c_str(), &st) != 0, cases[i].removed)
                << cases[i].name << ": " << made[i];
        }
    }
}

}  // namespace
