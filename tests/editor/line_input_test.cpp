// Typing double-byte characters: on a line (a file name, a name) what fits, what is dropped and
// what reaches the disk; in the list, that no byte of one is taken for a command letter.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/editor/editor_fixture.h"

namespace {

std::string a_times(int n) { return std::string(static_cast<size_t>(n), 'a'); }

// Row 0 without the counter at its end and the blanks before it.
std::string typed_row(const std::string& screen) {
    std::string row = row_of(screen, 0);
    row.resize(row.size() - std::string("  0/ 39").size());
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// The files in dir other than the loaded one.
std::vector<std::string> saved_names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (std::string n = e.path().filename().string(); n != "REDIZ.INI" && n[0] != '.')
            names.push_back(n);  // the runner's own files start with a dot
    return names;
}

TEST(EditorLineInput, FileNameKeepsWhatFitsAndDropsADoubleByteCharacterWhole) {
    // The file-name line holds 63 bytes; the prompt leaves it before the counter at column 72.
    struct Case {
        const char* name;
        std::string typed;  // key script
        std::string file;   // the name on disk (UTF-8)
    } cases[] = {
        {"one byte left: dropped, not its trail", a_times(62) + u8"ー", a_times(62)},
        {"the key after it still fits", a_times(62) + u8"ーb", a_times(62) + "b"},
        {"two bytes left: taken", a_times(61) + u8"ー", a_times(61) + u8"ー"},
        {"full: a single byte refused", a_times(63) + "b", a_times(63)},
        {"Backspace takes both bytes", u8"ab武<bs>c", "abc"},
        {"half-width katakana and kanji", u8"ｱ日本.ini", u8"ｱ日本.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = fresh_dir("edit-line");
        write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
        RunResult typing = run_editor(dir, "s" + c.typed);
        EXPECT_EQ(typed_row(typing.screen), "Filename:" + c.file) << typing.screen;
        RunResult saved = run_editor(dir, "s" + c.typed + "<enter>");
        EXPECT_TRUE(starts_with(row_of(saved.screen, 0), u8"セーブしました。")) << saved.screen;
        EXPECT_EQ(saved_names(dir), std::vector<std::string>{c.file});
        EXPECT_TRUE(read_file(dir + "/" + c.file) == scenario_bytes(sample_scenario()));
    }
}

TEST(EditorLineInput, NameLineDropsADoubleByteCharacterThatDoesNotFit) {
    // The name line holds 40 bytes (longer than any name, so that an overlong one is seen).
    std::string dir = fresh_dir("edit-name-line");
    write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
    RunResult r = run_editor(dir, "e3<enter>1" + a_times(39) + u8"ー");
    EXPECT_EQ(typed_row(r.screen), u8"名前:" + a_times(39)) << r.screen;
}

TEST(EditorKeys, NoByteOfADoubleByteCharacterIsACommand) {
    // The trail bytes of "ウ", "４", "ク", "ギ", "ゥ" and "イ" have the codes of E, S, N, M, D
    // and C. After a message or a search has taken the lead byte, the trail comes alone.
    std::string dir = fresh_dir("edit-dbcs-keys");
    write_file(dir + "/REDIZ.INI", scenario_bytes(sample_scenario()));
    RunResult first = run_editor(dir, "<end>");
    struct Case {
        const char* name;
        std::string keys;
    } cases[] = {
        {"in the list", u8"ウ４クギゥイ<end>"},
        {"after a message", u8"e2<enter>313<enter>ク<end>"},  // Lord2's combat stays 13
        {"after a search", u8"c5<enter>ク<end>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run_editor(dir, c.keys);
        EXPECT_EQ(r.status, 3) << r.screen;
        EXPECT_TRUE(screens_match(r.screen, first.screen));
    }
}

}  // namespace
