// Every kind of broken input the game can be handed, run headless: the message it shows and
// the status it ends with. None may crash it or be taken for a sound file.
#include <gtest/gtest.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "ui/picture_file.h"
#include "tests/support/run_program.h"

namespace {

constexpr size_t COUNTRY_BYTES = 76, BUSHO_BYTES = 38, BUSHOS_AT = 30 * COUNTRY_BYTES;

void put16(std::string& b, size_t at, int v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Byte offsets of a field of country c or of general i in the tables.
size_t country_field(int c, size_t off) { return static_cast<size_t>(c) * COUNTRY_BYTES + off; }
size_t busho_field(int i, size_t off) { return BUSHOS_AT + static_cast<size_t>(i) * BUSHO_BYTES + off; }

// The fixture's general 0 is the daimyo of country 1.
constexpr size_t CHARISMA = 24, COUNTRY = 30, RANK = 32, UNIT = 36, RULER = 32, NEIGHBORS = 34,
                 ENTRY_SIDES = 54;

std::string picture_rows(int rows, int width) {
    std::string p;
    for (int r = 0; r < rows; ++r) {
        p += std::string(1, static_cast<char>(width & 0xFF)) + static_cast<char>(width >> 8);
        for (int i = 0; i < (width - 1) / 8 + 1; ++i) p += std::string("\xFF\x00", 2);
    }
    return p + std::string(2, '\0');
}

// The picture file with picture 1 (the first terrain) replaced.
std::string with_picture_1(const std::string& cg2, const std::string& picture) {
    size_t at = 0;  // past picture 0: rows of (width, items) ended by a width of 0
    for (;;) {
        int w = static_cast<uint8_t>(cg2[at]) | static_cast<uint8_t>(cg2[at + 1]) << 8;
        at += 2;
        if (w == 0) break;
        at += 2 * static_cast<size_t>((w - 1) / 8 + 1);
    }
    size_t end = at;  // past picture 1
    for (;;) {
        int w = static_cast<uint8_t>(cg2[end]) | static_cast<uint8_t>(cg2[end + 1]) << 8;
        end += 2;
        if (w == 0) break;
        end += 2 * static_cast<size_t>((w - 1) / 8 + 1);
    }
    return cg2.substr(0, at) + picture + cg2.substr(end);
}

// A saved game of the fixture scenario in March 1565.
std::string saved_game(const std::string& ini) {
    std::string head(20, '\0');
    put16(head, 0, 1565);
    put16(head, 2, 3);
    double rates[2] = {1.25, 1.5};
    std::memcpy(&head[4], rates, 16);
    return head + ini.substr(0, 9918) + std::string(2, '\0');
}

struct Files {
    std::string ini, cg2, map, sav;
    bool no_ini = false, no_cg2 = false, no_map = false;
};

const char* const NEW_GAME = "1121<enter>1";
const char* const LOAD_GAME = "111";
const char* const WAR_ON_2 = "1121<enter>1532<enter><space><down><space><enter>50<enter>1<space>";

TEST(MalformedInputs, EachIsRefusedWithItsMessageAndStatus) {
    struct Case {
        const char* name;
        std::function<void(Files&)> spoil;
        const char* keys;
        int status;
        std::string shown;  // UTF-8: on the final screen, or on an earlier one for a passing message
    } cases[] = {
        {"no initial-values file", [](Files& f) { f.no_ini = true; }, "", 1, u8"初期値ファイルを読めません"},
        {"initial-values file one byte short", [](Files& f) { f.ini.resize(9917); }, "", 1,
         u8"初期値ファイルを読めません"},
        {"general in country 31", [](Files& f) { put16(f.ini, busho_field(0, COUNTRY), 30); }, "", 1,
         u8"武将 0 の国が範囲外です (country=30)"},
        {"general in country -2", [](Files& f) { put16(f.ini, busho_field(0, COUNTRY), -2); }, "", 1,
         u8"武将 0 の国が範囲外です (country=-2)"},
        {"rank 3", [](Files& f) { put16(f.ini, busho_field(0, RANK), 3); }, "", 1,
         u8"武将 0 の身分が範囲外です (rank=3)"},
        {"unit type -1", [](Files& f) { put16(f.ini, busho_field(0, UNIT), -1); }, "", 1,
         u8"武将 0 の編成が範囲外です (unit_type=-1)"},
        {"daimyo of charisma 0", [](Files& f) { put16(f.ini, busho_field(0, CHARISMA), 0); }, "", 1,
         u8"武将 0 (大名) の魅力が 1 未満です"},
        {"ruler 300 of a country without daimyo",
         [](Files& f) {
             put16(f.ini, busho_field(0, RANK), 1);
             put16(f.ini, country_field(0, RULER), 300);
         },
         "", 1, u8"国 1 の大名が範囲外です (ruler=300)"},
        {"neighbour 99", [](Files& f) { std::memcpy(&f.ini[country_field(0, NEIGHBORS)], "99", 2); }, "", 1,
         u8"国 1 の隣国 1 番目が 01-30 ではありません"},
        {"fewer entry letters than neighbours", [](Files& f) { f.ini[country_field(0, ENTRY_SIDES)] = 0; }, "",
         1, u8"国 1 の進入方向が隣国より少ないです"},
        {"no picture file", [](Files& f) { f.no_cg2 = true; }, "", 0, u8"REDIZ.CG2 にエラーがあります。0"},
        {"picture row of width 700", [](Files& f) { f.cg2 = with_picture_1(f.cg2, picture_rows(1, 700)); }, "",
         0, u8"REDIZ.CG2 にエラーがあります。0"},
        {"picture too large for its buffer",
         [](Files& f) { f.cg2 = with_picture_1(f.cg2, picture_rows(40, 16)); }, "", 0,
         u8"REDIZ.CG2 にエラーがあります。0"},
        {"picture file ending inside a row", [](Files& f) { f.cg2.resize(f.cg2.size() / 2 + 1); }, "", 0,
         u8"REDIZ.CG2 にエラーがあります。"},
        // A first row of width 0 is an empty picture, not a broken one: the game starts.
        {"picture row of width 0", [](Files& f) { f.cg2 = with_picture_1(f.cg2, std::string(2, '\0')); }, "", 3,
         u8"メッセージ速度は(fast=1/slow=2)"},
        {"no battlefield file", [](Files& f) { f.no_map = true; }, "", 0, u8"REDIZ.MAP が見つかりません。"},
        {"battlefield file one byte short", [](Files& f) { f.map.resize(7679); }, "", 0,
         u8"REDIZ.MAP が壊れています。(大きさが 7680 バイトではありません)"},
        {"terrain code 9", [](Files& f) { f.map[2 * 256 + 128 + 5] = 9; }, "", 0,
         u8"REDIZ.MAP が壊れています。(3国の地形 9)"},
        {"entry letter X",
         [](Files& f) {
             for (int c = 0; c < COUNTRY_COUNT; ++c)
                 for (size_t i = 0; i < 10; ++i) {
                     char& l = f.ini[country_field(c, ENTRY_SIDES) + i];
                     if (l == 'W' || l == 'N' || l == 'E' || l == 'S') l = 'X';
                 }
         },
         WAR_ON_2, 255, u8"隣接国のデータエラー X"},
        {"saved game of 100 bytes", [](Files& f) { f.sav.resize(100); }, LOAD_GAME, 3,
         u8"セーブデータが短すぎます (100 バイト)"},
        {"saved game in month 13", [](Files& f) { put16(f.sav, 2, 13); }, LOAD_GAME, 3,
         u8"セーブデータの月が範囲外です (month=13)"},
        {"saved game with a general in country 51", [](Files& f) { put16(f.sav, 20 + busho_field(3, COUNTRY), 51); },
         LOAD_GAME, 3, u8"武将 3 の国が範囲外です (country=51)"},
        {"refused saved game: a new game instead", [](Files& f) { f.sav.resize(9000); }, LOAD_GAME, 3,
         u8"何国にしますか"},
    };
    std::string base = fresh_dir("malformed-base");
    write_fixture_data(base);
    Files sound;
    sound.ini = read_file(base + "/REDIZ.INI");
    sound.cg2 = read_file(base + "/rediz.cg2");
    sound.map = read_file(base + "/rediz.map");
    sound.sav = saved_game(sound.ini);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files f = sound;
        c.spoil(f);
        std::string dir = fresh_dir("malformed");
        if (!f.no_ini) write_file(dir + "/REDIZ.INI", f.ini);
        if (!f.no_cg2) write_file(dir + "/rediz.cg2", f.cg2);
        if (!f.no_map) write_file(dir + "/rediz.map", f.map);
        write_file(dir + "/rediz.sav", f.sav);
        HeadlessRun run;
        run.dir = dir;
        run.keys = c.keys;
        run.options = {"--seed=5"};
        run.trace = true;
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, c.status) << r.screen << r.err;
        EXPECT_TRUE(r.screen.find(c.shown) != std::string::npos || r.trace.find(c.shown) != std::string::npos)
            << r.screen;
    }
}

// A FIFO or a folder where a file should be: refused at once (a FIFO without a writer would
// keep a reader waiting for ever) with what it is, not taken for a short or missing file.
TEST(MalformedInputs, WhatIsNotAFileIsRefusedAtOnceAndSaysWhatItIs) {
    struct Case {
        const char* file;
        bool fifo;  // otherwise a folder
        bool editor;
        const char* keys;
        int status;
        std::vector<std::string> shown;  // UTF-8: on the final screen or in the trace
    } cases[] = {
        {"rediz.sav", true, false, LOAD_GAME, 3, {u8"セーブデータがファイルではありません (名前付きパイプ)", u8"何国にしますか"}},
        {"rediz.sav", false, false, LOAD_GAME, 3, {u8"セーブデータがファイルではありません (ディレクトリ)"}},
        {"REDIZ.INI", true, false, "", 1,
         {u8"初期値ファイルを読めません (REDIZ.INI)", u8"ファイルではありません (名前付きパイプ)"}},
        {"REDIZ.INI", false, false, "", 1, {u8"ファイルではありません (ディレクトリ)"}},
        {"REDIZ.INI", true, true, "", 1, {u8"ファイルを読めません", u8"ファイルではありません (名前付きパイプ)"}},
        {"REDIZ.INI", false, true, "", 1, {u8"ファイルではありません (ディレクトリ)"}},
        {"rediz.cg2", true, false, "", 0, {u8"REDIZ.CG2 にエラーがあります。0", u8"ファイルではありません (名前付きパイプ)"}},
        {"rediz.map", true, false, "", 0, {u8"REDIZ.MAP がファイルではありません。(名前付きパイプ)"}},
        {"rediz.map", false, false, "", 0, {u8"REDIZ.MAP がファイルではありません。(ディレクトリ)"}},
    };
    std::string base = fresh_dir("not-a-file-base");
    write_fixture_data(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.fifo ? " as a FIFO" : " as a folder") + (c.editor ? ", editor" : ""));
        std::string dir = fresh_dir("not-a-file");
        write_fixture_data(dir);
        write_file(dir + "/rediz.sav", saved_game(read_file(base + "/REDIZ.INI")));
        std::string path = dir + "/" + c.file;
        ASSERT_EQ(unlink(path.c_str()), 0);
        ASSERT_EQ(c.fifo ? mkfifo(path.c_str(), 0644) : mkdir(path.c_str(), 0755), 0);
        HeadlessRun run;
        if (c.editor) run.program = REDIZ_EDIT_BIN;
        run.dir = dir;
        run.keys = c.keys;
        run.options = {"--seed=5"};
        run.trace = true;
        run.guard_seconds = 30;  // far beyond any start-up: only a reader that waits reaches it
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, c.status) << r.screen << r.err;
        for (const std::string& text : c.shown)
            EXPECT_TRUE(r.screen.find(text) != std::string::npos || r.trace.find(text) != std::string::npos)
                << text << "\n" << r.screen;
    }
}

// Files the game accepts although they are odd: none of it may show past a field's end or
// stop the game.
TEST(MalformedInputs, OddButAcceptedFilesStillPlay) {
    struct Case {
        const char* name;
        std::function<void(Files&)> change;
        std::string shown, not_shown, shown_too;
    } cases[] = {
        {"names filling all 20 bytes",
         [](Files& f) {
             std::memset(&f.ini[busho_field(0, 0)], 'A', 20);
             std::memset(&f.ini[country_field(0, 0)], 'B', 20);
         },
         std::string(20, 'A'), std::string(21, 'A'), std::string(20, 'B')},
        // The daimyo made a general: the country has no lord, keeps the file's ruler, and plays.
        {"a country with no lord", [](Files& f) { put16(f.ini, busho_field(0, RANK), 2); }, u8"(1)情報", "", ""},
    };
    std::string base = fresh_dir("odd-base");
    write_fixture_data(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        f.ini = read_file(base + "/REDIZ.INI");
        c.change(f);
        std::string dir = fresh_dir("odd");
        write_fixture_data(dir);
        write_file(dir + "/REDIZ.INI", f.ini);
        HeadlessRun run;
        run.dir = dir;
        run.keys = std::string(NEW_GAME) + "8";  // a month goes by, to the next menu
        run.options = {"--seed=5"};
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, 3) << r.screen << r.err;
        EXPECT_NE(r.screen.find(c.shown), std::string::npos) << r.screen;
        if (!c.not_shown.empty()) {
            EXPECT_EQ(r.screen.find(c.not_shown), std::string::npos) << r.screen;
        }
        EXPECT_NE(r.screen.find(c.shown_too), std::string::npos) << r.screen;
    }
}

// A file far larger than any its reader takes (sparse: it costs no disk) is refused at once,
// unread, with the file and the limit named; a picture file of just the limit still plays.
TEST(MalformedInputs, AHugeFileIsRefusedUnreadNamingTheLimit) {
    constexpr off_t HUGE_SIZE = off_t{16} << 30;
    struct Case {
        const char* file;
        off_t size;
        bool editor;
        const char* keys;
        int status;
        std::vector<std::string> shown;  // UTF-8: on the final screen or in the trace
    } cases[] = {
        {"rediz.cg2", HUGE_SIZE, false, "", 0, {u8"REDIZ.CG2 にエラーがあります。0", u8"大きすぎます (上限 583236 バイト)"}},
        {"rediz.cg2", PICTURE_FILE_LIMIT + 1, false, "", 0, {u8"大きすぎます (上限 583236 バイト)"}},
        {"rediz.cg2", PICTURE_FILE_LIMIT, false, "", 3, {u8"メッセージ速度は(fast=1/slow=2)"}},
        {"REDIZ.INI", HUGE_SIZE, false, "", 1,
         {u8"初期値ファイルを読めません (REDIZ.INI)", u8"初期値ファイルが大きすぎます (上限 65536 バイト)"}},
        {"REDIZ.INI", HUGE_SIZE, true, "", 1, {u8"ファイルを読めません", u8"初期値ファイルが大きすぎます (上限 65536 バイト)"}},
        {"rediz.sav", HUGE_SIZE, false, LOAD_GAME, 3, {u8"セーブデータが大きすぎます (上限 65536 バイト)", u8"何国にしますか"}},
        {"rediz.map", HUGE_SIZE, false, "", 0, {u8"REDIZ.MAP が壊れています。(大きさが 7680 バイトではありません)"}},
    };
    std::string base = fresh_dir("huge-base");
    write_fixture_data(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.size) + " bytes" + (c.editor ? ", editor" : ""));
        std::string dir = fresh_dir("huge");
        write_fixture_data(dir);
        write_file(dir + "/rediz.sav", saved_game(read_file(base + "/REDIZ.INI")));
        // The file's own bytes first, then zeros to the size (never read by a sound reader).
        ASSERT_EQ(truncate((dir + "/" + c.file).c_str(), c.size), 0) << std::strerror(errno);
        HeadlessRun run;
        if (c.editor) run.program = REDIZ_EDIT_BIN;
        run.dir = dir;
        run.keys = c.keys;
        run.options = {"--seed=5"};
        run.trace = true;
        run.guard_seconds = 30;  // far beyond any start-up: only a reader of the whole file reaches it
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, c.status) << r.screen << r.err;
        for (const std::string& text : c.shown)
            EXPECT_TRUE(r.screen.find(text) != std::string::npos || r.trace.find(text) != std::string::npos)
                << text << "\n" << r.screen;
    }
}

// The test options' files as a shell user means them: /dev/null and the like are read and
// written, a key script is read up to its limit, and what would hold the program (a FIFO
// nobody reads or writes) or cannot be a file (a folder) is refused at once.
TEST(MalformedInputs, TheOptionsFilesAreTakenAsAShellUserMeansThem) {
    struct Case {
        const char* option;  // "NAME" in it stands for the odd file made in the folder
        const char* make;    // "fifo", "huge", "dir" or "" (the option names a file of the system)
        int status;
        const char* said;
    } cases[] = {
        {"--keys=/dev/zero", "", 2, "is larger than 16777216 bytes"},
        {"--keys=NAME", "fifo", 2, "cannot read the key script"},
        {"--keys=NAME", "huge", 2, "is larger than 16777216 bytes"},
        {"--record=NAME", "fifo", 2, "cannot write the record file"},
        {"--trace=NAME", "fifo", 2, "cannot write the trace file"},
        {"--beeps=NAME", "fifo", 2, "cannot write the beeps file"},
        {"--trace=NAME", "dir", 2, "it is a directory"},
        // The script ends at once: the game asks for its first key (status 3).
        {"--keys=/dev/null", "", 3, ""},
        {"--record=/dev/null", "", 3, ""},
        {"--trace=/dev/null", "", 3, ""},
        {"--dump=/dev/null", "", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + std::string(" ") + c.make);
        std::string dir = fresh_dir("odd-option");
        write_fixture_data(dir);
        std::string path = dir + "/odd", option = c.option;
        if (std::string(c.make) == "fifo") {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        }
        if (std::string(c.make) == "dir") {
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        }
        if (std::string(c.make) == "huge") {
            write_file(path, "1121");
            ASSERT_EQ(truncate(path.c_str(), off_t{16} << 30), 0);
        }
        if (option.find("NAME") != std::string::npos) option.replace(option.find("NAME"), 4, path);
        HeadlessRun run;
        run.dir = dir;
        run.options = {"--seed=5", option};
        run.guard_seconds = 30;
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

}  // namespace
