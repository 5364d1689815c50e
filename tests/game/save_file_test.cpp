// The saved game: its exact bytes, loading it back, the short and refused files that leave
// the game untouched, and a failed save that keeps the previous one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tables/game_state.h"
#include "game/save_file.h"
#include "tables/scenario_file.h"
#include "tables/world.h"
#include "host/host.h"
#include "tests/support/foundation_fixture.h"
#include "ui/console.h"
#include "frame/screen.h"

namespace {

std::string row_text(int row) {
    char buf[256];
    screen_row_utf8(row, buf, sizeof buf);
    return buf;
}

// Copies with memcpy because a file offset need not suit int16_t alignment. There is no bounds
// check, so off + 2 must lie within the string.
int16_t at16(const std::string& s, size_t off) {
    int16_t v;
    std::memcpy(&v, s.data() + off, 2);
    return v;
}

// Each test works in a folder of its own, as the game does in the game folder.
class SavedGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The old folder has to be noted before chdir, since TearDown returns to it.
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        dir = fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ASSERT_EQ(headless_host_open_script(""), 1);
        game.message_delay = 10;
        make_sound_tables(game.countries, game.bushos);
        game.year = 1563;
        game.month = 3;
        game.rice_rate = 0.7;
        game.soldier_rate = 2.5;
        game.ai_temper = 1;
        game.countries[4].gold = 0x1234;
        game.bushos[17].name[0] = 'Z';
        // Set so that a test can see save_game clear it, after a good save and after a failed one.
        game.save_pending = 1;
    }
    void TearDown() override {
        // Undone here rather than in the test body, so a writer swapped in by one test cannot
        // reach the next even if an assertion ends it early.
        file_write = real_write;
        if (chdir(old_dir) != 0) ADD_FAILURE() << "cannot return to " << old_dir;
    }
    // Memory as the saved game should hold it, built field by field.
    static std::string expected_bytes() {
        std::string out;
        auto raw = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
        put16(out, game.year);
        put16(out, game.month);
        raw(&game.rice_rate, 8);
        raw(&game.soldier_rate, 8);
        raw(game.countries, sizeof game.countries);
        raw(game.bushos, sizeof game.bushos);
        put16(out, game.ai_temper);
        return out;
    }
    // Clobbers the state a load is to restore (or, when refused, leave alone).
    static void scramble_state() {
        game.year = 1;
        game.month = 7;
        game.rice_rate = 9.0;
        game.soldier_rate = 9.0;
        game.ai_temper = 5;
        std::memset(game.countries, 0x44, sizeof game.countries);
        std::memset(game.bushos, 0x55, sizeof game.bushos);
    }
    static std::string state_bytes() { return expected_bytes(); }

    char old_dir[1024];
    std::string dir;
    // Initialised when the fixture is constructed, before a test body can replace file_write.
    FileWriteFn real_write = file_write;
};

TEST_F(SavedGame, SavedBytesAndOffsets) {
    save_game();
    std::string file = read_file(SAVE_FILE);
    ASSERT_EQ(file.size(), 9940u);
    EXPECT_EQ(file, expected_bytes());
    EXPECT_EQ(at16(file, 0), 1563);
    EXPECT_EQ(at16(file, 2), 3);
    double r;
    std::memcpy(&r, file.data() + 4, 8);
    // Exact equality holds because the eight bytes are copied, never recomputed.
    EXPECT_EQ(r, 0.7);
    std::memcpy(&r, file.data() + 12, 8);
    EXPECT_EQ(r, 2.5);
    EXPECT_EQ(file.compare(20, 20, game.countries[0].name, 20), 0);
    EXPECT_EQ(at16(file, 20 + 4 * 76 + 20), 0x1234);  // countries[4].gold
    EXPECT_EQ(file[2300 + 17 * 38], 'Z');            // bushos[17].name
    EXPECT_EQ(at16(file, 9938), 1);
    EXPECT_EQ(game.save_pending, 0);
    EXPECT_EQ(row_text(4), u8"セーブしました。");
    // The folder was fresh, so this also shows that no working file stays behind.
    EXPECT_EQ(names_in("."), std::vector<std::string>{SAVE_FILE});
}

TEST_F(SavedGame, LoadsBackWhatWasSaved) {
    std::string saved = expected_bytes();
    save_game();
    scramble_state();
    ASSERT_EQ(load_saved_game(), 1);
    EXPECT_EQ(state_bytes(), saved);
    EXPECT_STREQ(saved_game_error(), "");
}

TEST_F(SavedGame, FileLengths) {
    save_game();
    std::string whole = read_file(SAVE_FILE);
    std::string saved = expected_bytes();
    struct Case {
        size_t length;
        int result;
        // The general records end at 9938 and ai_temper fills the last two bytes. With 9938 or
        // 9939 bytes it is absent or halved and loads as 0; at 9937 a general is cut, so the file
        // is refused and the scrambled 5 stays.
        int16_t temper;  // ai_temper after a load
    } cases[] = {{9940, 1, 1}, {9939, 1, 0}, {9938, 1, 0}, {9937, 0, 5}, {2300, 0, 5}, {0, 0, 5}};
    for (const Case& c : cases) {
        write_file(SAVE_FILE, whole.substr(0, c.length));
        scramble_state();
        std::string before = state_bytes();
        EXPECT_EQ(load_saved_game(), c.result) << c.length;
        EXPECT_EQ(game.ai_temper, c.temper) << c.length;
        if (c.result) {
            // Stops before ai_temper, which the shorter accepted files do not restore.
            EXPECT_EQ(state_bytes().substr(0, 9938), saved.substr(0, 9938)) << c.length;
        } else {
            EXPECT_EQ(state_bytes(), before) << c.length << ": a refused file changed the state";
        }
    }
    unlink(SAVE_FILE);
    EXPECT_EQ(load_saved_game(), 0);
}

TEST_F(SavedGame, RefusesValuesThatBreakTheGame) {
    struct Case {
        const char* name;
        size_t offset;
        int16_t value;
        const char* reason;
    } cases[] = {
        {"month 0", 2, 0, u8"セーブデータの月が範囲外です (month=0)"},
        {"month 13", 2, 13, u8"セーブデータの月が範囲外です (month=13)"},
        {"rank", 2300 + 12 * 38 + 32, 7, u8"武将 12 の身分が範囲外です (rank=7)"},
        {"ruler", 20 + 6 * 76 + 32, 250, u8"国 7 の大名が範囲外です (ruler=250)"},
    };
    save_game();
    std::string whole = read_file(SAVE_FILE);
    for (const Case& c : cases) {
        // A new copy each time, so that only one value is wrong per case.
        std::string spoilt = whole;
        std::memcpy(&spoilt[c.offset], &c.value, 2);
        write_file(SAVE_FILE, spoilt);
        scramble_state();
        std::string before = state_bytes();
        EXPECT_EQ(load_saved_game(), 0) << c.name;
        EXPECT_EQ(state_bytes(), before) << c.name;
        EXPECT_EQ(row_text(world.modes.screen_rows), c.reason) << c.name;
    }
}

int writes_left;
size_t write_fails_on_fifth(const void* data, size_t size, FILE* f) {
    // Reports a short count like a full disk: of the countries' 2280 bytes, 760 are written. Later
    // calls take the counter below zero and write in full.
    if (--writes_left == 0) return std::fwrite(data, 1, size / 3, f);
    return std::fwrite(data, 1, size, f);
}

TEST_F(SavedGame, FailedSaveKeepsThePreviousOne) {
    save_game();
    std::string previous = read_file(SAVE_FILE);
    // Without a changed year, a save that wrongly went through would leave the same bytes and pass
    // the comparison.
    game.year = 1570;
    game.save_pending = 1;
    writes_left = 5;  // the countries
    file_write = write_fails_on_fifth;
    // The message lands on the row after the cursor's, hence row 10.
    set_cursor(12, 9);
    save_game();
    EXPECT_EQ(read_file(SAVE_FILE), previous);
    EXPECT_EQ(row_text(10), u8"セーブできませんでした。");
    EXPECT_EQ(game.save_pending, 0);
    EXPECT_EQ(names_in("."), std::vector<std::string>{SAVE_FILE});
}

TEST_F(SavedGame, SaveThatMayNotBeWrittenKeepsThePreviousOne) {
    save_game();
    std::string previous = read_file(SAVE_FILE);
    // Only the file is read-only; the folder still allows creating and renaming, so the save has
    // to respect the file's own mode.
    ASSERT_EQ(chmod(SAVE_FILE, 0444), 0);  // made read-only by its owner
    game.year = 1570;
    game.save_pending = 1;
    set_cursor(0, 15);
    save_game();
    EXPECT_EQ(read_file(SAVE_FILE), previous);
    EXPECT_EQ(row_text(16), u8"セーブできませんでした。");
    EXPECT_EQ(game.save_pending, 0);
}

}  // namespace
