// The live message log under the terminal's screen (tmux) in a hot-seat game: the player
// handed the keyboard reads only what the players share, then his own lines too, never the
// other player's orders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

#include "frame/sjis.h"
#include "tests/support/run_program.h"
#include "tests/support/shell_tools.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// Rows 0-24 of a screen, the text area's columns 0-39 alone, blanks and pictures (braille on the
// terminal) left out: what the terminal and the headless dump must agree on.
std::string text_area(const std::string& screen, bool terminal) {
    static bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    std::string out;
    std::vector<std::string> rows = lines_of(screen);
    for (size_t row = 0; row < 25; ++row) {
        const std::string line = row < rows.size() ? rows[row] : "";
        int col = 0;
        for (size_t i = 0; i < line.size() && col < 40;) {
            uint32_t cp = 0;
            int n = utf8_decode(line.data() + i, static_cast<int>(line.size() - i), &cp);
            if (n <= 0) break;
            if (cp != ' ' && cp != 0x3000 && !(cp >= 0x2800 && cp <= 0x28FF)) out.append(line, i, static_cast<size_t>(n));
            i += static_cast<size_t>(n);
            int w = terminal && utf8 ? wcwidth(static_cast<wchar_t>(cp)) : (cp < 0x80 || unicode_to_sjis(cp) <= 0xFF ? 1 : 2);
            col += w < 1 ? 1 : w;
        }
        out += '\n';
    }
    return out;
}

struct Tmux {
    std::string socket = "rediz-log-" + std::to_string(getpid());
    std::string cmd(const std::string& args) const { return "TMUX_TMPDIR='" + test_dir() + "' tmux -u -L " + socket + " " + args; }
    std::string capture() const {
        std::string path = test_dir() + "/" + socket + ".pane";
        run_shell(cmd("capture-pane -p -t game > " + path));
        return read_file(path);
    }
    ~Tmux() { expect_ended(end_tmux_server(cmd(""))); }
};

// One key of the script notation as tmux sends it.
std::string tmux_key(const std::string& k) {
    if (k == "<enter>") return "Enter";
    if (k == "<space>") return "Space";
    if (k == "<esc>") return "Escape";
    return k;
}

std::vector<std::string> keys_of(const std::string& script) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < script.size();) {
        size_t len = script[i] == '<' ? script.find('>', i) - i + 1 : 1;
        keys.push_back(script.substr(i, len));
        i += len;
    }
    return keys;
}

TEST(LiveLog, UnderTheTerminalEachPlayerReadsHisOwnAndTheSharedLines) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    std::string dir = fresh_dir("live_log");
    write_fixture_data(dir);
    // Player 1 (陸前) sends his daimyo on player 2's 越後 and leaves a castle lord at home; the
    // keyboard goes to player 2.
    const std::string script = "112" "1<enter>1" "1<enter>" "2<enter>1" "<space>" "532<enter><space><esc>50<enter>1<space>";
    const std::vector<std::string> keys = keys_of(script);

    Tmux t;
    std::string run = "cd '" + dir + "' && '" + std::string(REDIZ_BIN) + "' --host=tty --seed=1 --players=2 2> err.txt; sleep 60";
    ASSERT_EQ(run_shell(t.cmd("new-session -d -s game -x 90 -y 34 \"" + run + "\"")), 0);
    // A key at a time, each once the terminal shows what the headless host shows before it
    // (a prompt drops the keys typed ahead).
    std::string typed;
    for (size_t k = 0; k <= keys.size(); ++k) {
        HeadlessRun headless;
        headless.dir = dir;
        headless.keys = typed;
        headless.options = {"--seed=1", "--players=2"};
        RunResult expected = run_headless(headless);
        ASSERT_TRUE(wait_for([&] { return text_area(t.capture(), true) == text_area(expected.screen, false); }))
            << "after '" << typed << "'\nterminal:\n" << t.capture() << "\nheadless:\n" << expected.screen;
        if (k == keys.size()) break;
        run_shell(t.cmd("send-keys -t game " + tmux_key(keys[k])));
        typed += keys[k];
    }
    // The defence's hand-over: the log under the screen holds what both may read.
    std::string pane = t.capture();
    std::vector<std::string> rows = lines_of(pane);
    ASSERT_EQ(rows.size(), 34u) << pane;
    std::string log;
    for (size_t row = 25; row < rows.size(); ++row) log += rows[row] + "\n";
    EXPECT_NE(log.find(u8"メッセージ"), std::string::npos) << log;
    EXPECT_NE(log.find(u8"1560年 1月"), std::string::npos) << "dated lines\n" << log;
    for (const char* own : {u8"米をいくら持って行きますか", u8"(1)情報", u8"以上でいいですか"})
        EXPECT_EQ(log.find(own), std::string::npos) << "player 1's line '" << own << "' under player 2's hand-over\n" << log;

    // Player 2 takes the keyboard: the attack is told in the log.
    run_shell(t.cmd("send-keys -t game Space"));
    EXPECT_TRUE(wait_for([&] { return t.capture().find(u8"2 越後に攻め込んだ！ 大将 氏01 殿") != std::string::npos; }))
        << t.capture();
}

}  // namespace
