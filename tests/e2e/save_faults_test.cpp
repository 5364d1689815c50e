// Saves that survive faults: the game killed at any point of writing "rediz.sav" (or the
// editor of writing its tables) leaves the old file or the new one, whole; a file system that
// fills up leaves the old file and says so on the screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "game/save_file.h"
#include "tables/scenario_file.h"
#include "tables/world.h"
#include "host/host.h"
#include "tests/support/run_program.h"

namespace {

// Which of the two writers is under test, and the file it writes.
struct Writer {
    const char* name;
    const char* file;
    void (*write)();  // writes the current state to file
};

void write_saved_game() { save_game(); }
void write_scenario_tables() { write_tables(SCENARIO_DEFAULT_FILE, game.countries, game.bushos); }

const Writer writers[] = {
    {"saved game", SAVE_FILE, write_saved_game},
    {"editor tables", SCENARIO_DEFAULT_FILE, write_scenario_tables},
};

// Two states told apart in both files: variant 1 and 2 differ in the year and in a field of
// the country and general tables.
void set_state(int variant) {
    load_builtin_countries();
    for (int i = 0; i < 40; ++i) {
        Busho& b = game.bushos[i];
        std::snprintf(b.name, sizeof b.name, "gen%d", i);
        b.politics = b.combat = b.charisma = 50;
        b.country = static_cast<int16_t>(i % COUNTRY_COUNT);
        b.rank = i < COUNTRY_COUNT ? RANK_DAIMYO : RANK_GENERAL;
        game.countries[i % COUNTRY_COUNT].ruler = static_cast<int16_t>(i % COUNTRY_COUNT);
    }
    for (int i = 40; i < BUSHO_SLOTS; ++i) game.bushos[i].country = COUNTRY_NONE;
    game.year = static_cast<int16_t>(1600 + variant);
    game.month = 3;
    game.countries[7].gold = static_cast<int16_t>(100 * variant);
    game.bushos[33].soldiers = static_cast<int16_t>(10 * variant);
}

// The bytes the writer gives for a variant, made in a child so the test process keeps its
// folder and state.
std::string bytes_of(const Writer& w, int variant, const std::string& dir) {
    std::string sub = dir + "/ref" + std::to_string(variant);
    std::string cmd = "mkdir -p '" + sub + "'";
    EXPECT_EQ(0, std::system(cmd.c_str()));
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(sub.c_str()) != 0) _exit(1);
        headless_host_open_script("");
        set_state(variant);
        w.write();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return read_file(sub + "/" + w.file);
}

size_t kill_after_bytes = 0;
size_t bytes_so_far = 0;

// Writes like fwrite until kill_after_bytes have gone out, pushes them to the file, and then
// the process dies where it stands.
size_t write_then_die(const void* data, size_t size, FILE* f) {
    if (bytes_so_far + size < kill_after_bytes) {
        bytes_so_far += size;
        return std::fwrite(data, 1, size, f);
    }
    size_t part = kill_after_bytes - bytes_so_far;
    std::fwrite(data, 1, part, f);
    std::fflush(f);
    kill(getpid(), SIGKILL);
    return 0;
}

TEST(SaveFaults, KilledAtAnyByteOfTheWriteTheOldFileIsWhole) {
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        std::string dir = fresh_dir("kill-at-byte");
        std::string old_bytes = bytes_of(w, 1, dir);
        std::string new_bytes = bytes_of(w, 2, dir);
        ASSERT_FALSE(old_bytes.empty());
        ASSERT_NE(old_bytes, new_bytes);
        // Every chunk edge of both layouts, the first and last bytes, and a step through the rest.
        std::vector<size_t> points = {0, 1, 2, 3, 4, 11, 12, 19, 20, 21, 2279, 2280, 2281, 2299, 2300, 2301,
                                      9917, 9918, 9919, 9937, 9938, 9939, 9940};
        for (size_t k = 97; k < old_bytes.size(); k += 397) points.push_back(k);
        for (size_t k : points) {
            if (k > new_bytes.size()) continue;
            write_file(dir + "/" + w.file, old_bytes);
            pid_t pid = fork();
            if (pid == 0) {
                if (chdir(dir.c_str()) != 0) _exit(1);
                headless_host_open_script("");
                set_state(2);
                kill_after_bytes = k;
                file_write = write_then_die;
                w.write();
                _exit(0);  // only when the write ended before k bytes
            }
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed at byte " << k;
            EXPECT_TRUE(read_file(dir + "/" + w.file) == old_bytes) << "killed at byte " << k;
        }
    }
}

// Kills from outside at random moments while the program saves over and over, so that the
// kill also falls between the last write, the flush, the sync and the rename.
TEST(SaveFaults, KilledAtRandomMomentsTheFileIsTheOldOrTheNewOneWhole) {
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        std::string dir = fresh_dir("kill-random");
        std::string first = bytes_of(w, 1, dir);
        std::string second = bytes_of(w, 2, dir);
        unsigned rng = 12345;
        int old_seen = 0, new_seen = 0;
        for (int round = 0; round < 60; ++round) {
            write_file(dir + "/" + w.file, first);
            std::remove((dir + "/ready").c_str());
            pid_t pid = fork();
            if (pid == 0) {
                if (chdir(dir.c_str()) != 0) _exit(1);
                headless_host_open_script("");
                write_file("ready", "");
                for (int v = 2;; v = 3 - v) {
                    set_state(v);
                    w.write();
                }
            }
            while (!file_exists(dir + "/ready")) usleep(100);
            rng = rng * 1103515245u + 12345u;
            timespec pause{0, static_cast<long>((rng >> 8) % 3000) * 1000};
            nanosleep(&pause, nullptr);
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            std::string found = read_file(dir + "/" + w.file);
            ASSERT_TRUE(found == first || found == second) << "round " << round << ": " << found.size() << " bytes";
            (found == first ? old_seen : new_seen)++;
        }
        std::printf("%s: %d kills found the first version, %d the second\n", w.name, old_seen, new_seen);
    }
}

// A small memory file system for one test, filled up to its last byte; the data files are
// links to a folder elsewhere so that only the save competes for the room.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        data = fresh_dir("full-disk-data");
        write_fixture_data(data);
        mnt = fresh_dir("full-disk");
        if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
        mounted = true;
        for (const char* n : {"REDIZ.INI", "rediz.cg2", "rediz.map"})
            ASSERT_EQ(0, symlink((data + "/" + n).c_str(), (mnt + "/" + n).c_str()));
    }
    void TearDown() override {
        if (mounted) umount(mnt.c_str());
    }
    // Runs a program headless in the full folder; its keys, dump and trace live elsewhere.
    RunResult run_in_full_dir(const char* program, const std::string& keys) {
        write_file(data + "/keys", keys);
        std::string keys_opt = "--keys=" + data + "/keys", dump_opt = "--dump=" + data + "/dump",
                    trace_opt = "--trace=" + data + "/trace";
        std::remove((data + "/dump").c_str());
        std::remove((data + "/trace").c_str());
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir(mnt.c_str()) != 0) _exit(120);
            char* argv[] = {const_cast<char*>(program), const_cast<char*>("--host=headless"),
                            const_cast<char*>("--seed=5"), keys_opt.data(), dump_opt.data(),
                            trace_opt.data(), nullptr};
            execv(program, argv);
            _exit(121);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        RunResult r;
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.screen = read_file(data + "/dump");
        r.trace = read_file(data + "/trace");
        return r;
    }
    // Takes every byte left on the file system.
    void fill() {
        FILE* f = std::fopen((mnt + "/filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::setvbuf(f, nullptr, _IONBF, 0);
        char block[512] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
        }
        while (std::fwrite(block, 1, 1, f) == 1) {
        }
        std::fclose(f);
    }
    std::string data, mnt;
    bool mounted = false;
};

TEST_F(FullDisk, TheGameKeepsTheOldSaveAndSaysItCouldNotSave) {
    std::string old_save(SAVE_FILE_SIZE, 'o');
    write_file(mnt + "/" + SAVE_FILE, old_save);
    fill();
    // Save at the end of the month, then rest.
    RunResult r = run_in_full_dir(REDIZ_BIN, "1121<enter>1" "721" "8");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.trace.find(u8"セーブできませんでした。"), std::string::npos);
    EXPECT_EQ(r.trace.find(u8"セーブしました。"), std::string::npos);
    EXPECT_TRUE(read_file(mnt + "/" + SAVE_FILE) == old_save);
    EXPECT_EQ(names_in(mnt), (std::vector<std::string>{"REDIZ.INI", "filler", "rediz.cg2", "rediz.map", SAVE_FILE}));
}

TEST_F(FullDisk, TheEditorKeepsTheOldFileAndReportsTheWriteError) {
    std::string original = read_file(data + "/REDIZ.INI");
    ASSERT_EQ(0, unlink((mnt + "/REDIZ.INI").c_str()));
    write_file(mnt + "/REDIZ.INI", original);
    fill();
    RunResult r = run_in_full_dir(REDIZ_EDIT_BIN, "sREDIZ.INI<enter>");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.screen.rfind("File Write Error", 0), 0u) << r.screen;
    EXPECT_TRUE(read_file(mnt + "/REDIZ.INI") == original);
    EXPECT_EQ(names_in(mnt), (std::vector<std::string>{"REDIZ.INI", "filler", "rediz.cg2", "rediz.map"}));
}

}  // namespace
