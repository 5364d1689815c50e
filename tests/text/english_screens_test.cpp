// The English edition on the headless host: random key scripts through both programs on the
// English game folder, every screen of each (the trace has one a key and one a pause) free of
// any byte of a Japanese character, and the scripts together through every command, battles
// and the editor's prompts.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

// The English game folder's files, as the build makes them for it.
bool copy_english_data(const std::string& dir) {
    const std::string from = std::string(REDIZ_DATA_DIR) + "/en";
    for (const char* name : {"REDIZ.INI", "rediz.cg2", "rediz.map"}) {
        if (!fs::exists(from + "/" + name)) return false;
        fs::copy_file(from + "/" + name, dir + "/" + name, fs::copy_options::overwrite_existing);
    }
    return true;
}

// The first row that has a byte of a double-byte character, or "".
std::string japanese_row(const std::string& text) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') start = i + 1;
        if (static_cast<unsigned char>(text[i]) >= 0x80) return text.substr(start, text.find('\n', i) - start);
    }
    return "";
}

std::string random_keys(std::mt19937& r, const std::vector<std::string>& keys, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += keys[r() % keys.size()];
    return s;
}

// Whether the text shows one of the '|'-separated texts.
bool shows_one_of(const std::string& text, const std::string& choices) {
    for (size_t start = 0;;) {
        size_t bar = choices.find('|', start);
        if (text.find(choices.substr(start, bar - start)) != std::string::npos) return true;
        if (bar == std::string::npos) return false;
        start = bar + 1;
    }
}

constexpr int SCRIPTS = 40;

TEST(EnglishScreens, RandomGamesShowNoJapaneseCharacterAndReachEveryCommandAndBattles) {
    std::vector<std::string> keys;
    for (int i = 0; i < 4; ++i)
        for (char d = '0'; d <= '9'; ++d) keys.push_back(std::string(1, d));
    for (int i = 0; i < 8; ++i) keys.push_back("<enter>");
    for (const char* k : {"<esc>", " ", "<up>", "<down>", "<left>", "<right>", "<pgup>", "<pgdn>", "S", "<f1>", "<f2>"})
        keys.push_back(k);
    // What the scripts must have shown between them: each command's menu, the player's side of
    // a battle, a battle's end, the system menu and the history ("a|b": either; governance
    // answers in one of three ways).
    const char* reached[] = {"(1)Info", "Which country to look at?", "(1)Build town",
                             "(1)Direct  (2)Delegate|No country to change.|Only the daimyo can do that",
                             "(1)Sell rice", "Can carry to:", "(1)Train", "Can attack:", "Choose the commander",
                             "(1)Move", "Where to?", "army wins!!", "(1)New castle lord", "(1)Quit game",
                             "Message history", "-- Land map --", "your turn"};
    std::vector<int> seen(std::size(reached));
    for (int n = 0; n < SCRIPTS; ++n) {
        std::string dir = fresh_dir("english-game");
        if (!copy_english_data(dir)) GTEST_SKIP() << "the English data (data/en) is not built";
        std::mt19937 r(static_cast<unsigned>(n));
        HeadlessRun run;
        run.dir = dir;
        // One draw a statement: the order of a sum's operands is the compiler's.
        std::string start = "1";
        start += "12"[r() % 2];
        start += "12"[r() % 2];
        start += "2" + std::to_string(1 + r() % 30) + "<enter>1";
        int count = 2000 + static_cast<int>(r() % 4000);
        run.keys = start + random_keys(r, keys, count);
        run.options = {"--lang=en", "--seed=" + std::to_string(n)};
        if (n == 0) {
            // The first game goes to war itself, so that the player's side of a battle is seen
            // whatever the random ones do: Owari, two years of rest, a march on Ise-Shima
            // with a second general and rice, then random keys through the battle.
            run.keys = "11215<enter>1" + std::string(24, '8') + "5316<enter>  <enter>100<enter>1 " +
                       random_keys(r, keys, count);
            run.options = {"--lang=en", "--seed=3"};
        }
        if (n % 4 == 3) run.options.push_back("--players=2");  // hot-seat play's hand-overs too
        run.trace = true;
        run.guard_seconds = 60;
        RunResult got = run_headless(run);
        ASSERT_LT(got.status, 128) << "script " << n << ": " << got.err;
        ASSERT_EQ(japanese_row(got.trace), "") << "script " << n;
        ASSERT_EQ(japanese_row(got.screen), "") << "script " << n;
        for (size_t i = 0; i < std::size(reached); ++i) seen[i] += shows_one_of(got.trace, reached[i]);
    }
    for (size_t i = 0; i < std::size(reached); ++i) EXPECT_GT(seen[i], 0) << "no script reached " << reached[i];
}

TEST(EnglishScreens, RandomEditorSessionsShowNoJapaneseCharacter) {
    std::vector<std::string> keys;
    for (char c : std::string("ENDCMS0123456789ab")) keys.push_back(std::string(1, c));
    for (const char* k : {"<enter>", "<esc>", "<up>", "<down>", "<pgup>", "<pgdn>", "<home>", "<end>"})
        keys.push_back(k);
    const char* reached[] = {"Politics:", "Set", "Added", "Country:", "Name:", "Quit without saving?",
                             "Cav.", "Daimyo", "No.  Cty", "1Name 2Pol"};
    std::vector<int> seen(std::size(reached));
    for (int n = 0; n < SCRIPTS; ++n) {
        std::string dir = fresh_dir("english-editor");
        if (!copy_english_data(dir)) GTEST_SKIP() << "the English data (data/en) is not built";
        std::mt19937 r(static_cast<unsigned>(1000 + n));
        HeadlessRun run;
        run.program = REDIZ_EDIT_BIN;
        run.dir = dir;
        run.keys = random_keys(r, keys, 400);
        run.options = {"--lang=en", "--seed=" + std::to_string(n)};
        run.trace = true;
        run.guard_seconds = 60;
        RunResult got = run_headless(run);
        ASSERT_LT(got.status, 128) << "script " << n << ": " << got.err;
        ASSERT_EQ(japanese_row(got.trace), "") << "script " << n;
        for (size_t i = 0; i < std::size(reached); ++i) seen[i] += got.trace.find(reached[i]) != std::string::npos;
    }
    for (size_t i = 0; i < std::size(reached); ++i) EXPECT_GT(seen[i], 0) << "no session reached " << reached[i];
}

}  // namespace
