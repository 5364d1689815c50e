// The game on the real-time hosts: the window under a virtual X server, compared with what
// the headless host draws; the terminal driven through tmux, with the terminal given back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cwchar>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "host/terminal_render.h"
#include "tests/support/run_program.h"
#include "tests/support/shell_tools.h"
#include "frame/sjis.h"

namespace {

// The characters of a text screen line with the column each starts in; blanks left out.
// `width` gives the columns a character takes.
struct Placed {
    // The column counts from 0 in screen columns, not in bytes or characters, so the same text
    // shifted by one column compares as different.
    int col;
    uint32_t cp;
    bool operator==(const Placed& o) const { return col == o.col && cp == o.cp; }
};

// Walks the line once, decoding one character at a time and adding its width to a running column.
// Blanks are not returned but still advance the column, so "A B" gives A at 0 and B at 2, and a
// gap of the wrong length shows up as a wrong column. The caller's width function must fit the
// source of the line: screen_width for the headless dump, tmux_width for a captured pane.
template <typename WidthFn>
std::vector<Placed> placed_chars(const std::string& line, WidthFn width) {
    std::vector<Placed> out;
    int col = 0;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = 0;
        int n = utf8_decode(line.data() + i, static_cast<int>(line.size() - i), &cp);
        // A byte that does not decode takes one column and one byte. Stepping past it is also what
        // keeps the loop from standing still on broken input.
        if (n <= 0) {
            ++i;
            ++col;
            continue;
        }
        i += static_cast<size_t>(n);
        // Left out are the ASCII space, the ideographic space U+3000 and the braille block U+2800
        // to U+28FF. The column still moves on below, which keeps the characters after them in
        // place.
        if (cp != ' ' && cp != 0x3000 && !(cp >= 0x2800 && cp <= 0x28FF)) out.push_back({col, cp});
        col += width(cp);
    }
    return out;
}

// Columns in the headless dump: a double-byte character takes two.
int screen_width(uint32_t cp) { return cp < 0x80 ? 1 : unicode_to_sjis(cp) > 0xFF ? 2 : 1; }
// Columns in tmux: what the C library's width table says (ambiguous characters take one).
int tmux_width(uint32_t cp) {
    // Initialised once, on the first call, because wcwidth answers from the process's LC_CTYPE
    // locale, which is set here.
    static bool utf8_locale = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    // wcwidth gives -1 for a character it does not know, and the same value stands in when the
    // locale could not be set. Both cases fall back to the terminal renderer's own rule for wide
    // characters. A width of 0 is kept as it is.
    int w = utf8_locale ? wcwidth(static_cast<wchar_t>(cp)) : -1;
    if (w < 0) w = terminal_sure_wide(cp) ? 2 : 1;
    return w;
}

// Blank lines in the middle are kept, so the index of a line is its row on the screen. A closing
// newline adds no empty line, and empty text gives an empty vector.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// The text of the terminal matches the text of the headless screen, character by character
// and column by column (pictures, drawn as braille on the terminal, left out, and with them
// the strategic map's numbers, which the terminal writes as digits where the screen has no text).
::testing::AssertionResult same_text(const std::string& pane, const std::string& dump) {
    std::vector<std::string> a = lines_of(pane), b = lines_of(dump);
    // The 25 rows of the game's screen are compared and nothing below them, so a taller pane may
    // show a log there. A row missing on either side counts as empty.
    for (size_t row = 0; row < 25; ++row) {
        std::string la = row < a.size() ? a[row] : "", lb = row < b.size() ? b[row] : "";
        auto pa = placed_chars(la, tmux_width), pb = placed_chars(lb, screen_width);
        // Picks out a terminal digit from column 42 on where no headless character starts in the
        // same column. A 7 at column 50 is dropped if the dump has nothing at 50. If the dump has
        // any character there, the 7 stays and must match it.
        auto map_digit = [&](const Placed& p) {
            if (p.cp < '0' || p.cp > '9' || p.col < 42) return false;
            for (const Placed& q : pb)
                if (q.col == p.col) return false;
            return true;
        };
        // The terminal's list alone is filtered: a digit of the headless screen that the terminal
        // lacks is still a difference.
        pa.erase(std::remove_if(pa.begin(), pa.end(), map_digit), pa.end());
        if (!(pa == pb))
            return ::testing::AssertionFailure() << "row " << row << "\nterminal: " << la << "\nheadless: " << lb;
    }
    return ::testing::AssertionSuccess();
}

// A tmux server of the test's own. The cmd method puts the socket in front of the arguments,
// capture reads the visible pane, and the destructor ends the session.
struct Tmux {
    // The process id in the socket name keeps test processes running at the same time from sharing
    // one server.
    std::string socket = "rediz-hosts-" + std::to_string(getpid());
    std::string cmd(const std::string& args) const { return "TMUX_TMPDIR='" + test_dir() + "' tmux -u -L " + socket + " " + args; }
    // The pane's text travels through a file in the test directory, because run_shell hands back a
    // status and not the output. Each capture overwrites the one before.
    std::string capture() const {
        std::string path = test_dir() + "/" + socket + ".pane";
        run_shell(cmd("capture-pane -p -t game > " + path));
        return read_file(path);
    }
    // In a destructor, so that it also runs when a failed ASSERT returns early from the test.
    // Otherwise the pane's shell would live on in its closing sleep.
    ~Tmux() { expect_ended(end_tmux_server(cmd(""))); }
};

// Waits until the pane shows the text of the dump (the terminal host answers in real time).
::testing::AssertionResult pane_reaches(const Tmux& t, const std::string& dump) {
    ::testing::AssertionResult last = ::testing::AssertionFailure();
    // Up to 100 captures with a tenth of a second between them: some ten seconds, plus the time
    // the captures take. The first match returns at once.
    for (int i = 0; i < 100; ++i) {
        last = same_text(t.capture(), dump);
        if (last) return last;
        usleep(100 * 1000);
    }
    // The result of the last try, so the failure message shows the row that still differed when
    // time ran out.
    return last;
}

// Two headless runs give the expected screens, before and after the key 1. The same game then runs
// in tmux and must reach them in that order, and Esc must end it with status 0 and the terminal
// modes as they were before the start.
TEST(TerminalHost, TitleScreenKeysAndTheTerminalGivenBack) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    std::string dir = fresh_dir("terminal_host");
    write_fixture_data(dir);

    HeadlessRun title;
    title.dir = dir;
    title.options = {"--seed=5"};
    RunResult at_title = run_headless(title);
    ASSERT_EQ(at_title.status, 3) << at_title.err;
    HeadlessRun answered = title;
    answered.keys = "1";
    RunResult after_one = run_headless(answered);
    ASSERT_EQ(after_one.status, 3) << after_one.err;
    // If the key changed nothing, the later wait for the second screen would succeed on the title
    // still standing there and prove nothing about the key.
    ASSERT_NE(after_one.screen, at_title.screen) << "the answer should change the screen";

    Tmux t;
    // The script is put in double quotes for the outer shell, so the dollar sign of $? is escaped
    // to reach the pane's shell, where it gives the game's status. The closing sleep keeps the
    // pane alive for captures after the game has ended.
    std::string script = "cd '" + dir + "' && stty -g > stty.before; '" + std::string(REDIZ_BIN) +
                         "' --host=tty --seed=5 2> err.txt; echo \\$? > status; stty -g > stty.after; sleep 60";
    ASSERT_EQ(run_shell(t.cmd("new-session -d -s game -x 100 -y 30 \"" + script + "\"")), 0);
    EXPECT_TRUE(pane_reaches(t, at_title.screen));
    std::string pane = t.capture();
    // These are the first two bytes of the UTF-8 form of U+2800 to U+283F. The picture needs its
    // own check because same_text leaves braille out.
    EXPECT_NE(pane.find("\xe2\xa0"), std::string::npos) << "no braille picture on the title screen:\n" << pane;

    run_shell(t.cmd("send-keys -t game 1"));
    EXPECT_TRUE(pane_reaches(t, after_one.screen));

    // Esc at a title question ends the program.
    run_shell(t.cmd("send-keys -t game Escape"));
    // The script opens stty.after once the status has been written, so this one file is enough to
    // wait for.
    for (int i = 0; i < 100 && !file_exists(dir + "/stty.after"); ++i)
        usleep(100 * 1000);
    ASSERT_TRUE(file_exists(dir + "/stty.after")) << t.capture();
    EXPECT_EQ(read_file(dir + "/status"), "0\n") << read_file(dir + "/err.txt");
    // stty -g prints all modes as one string, so comparing the two texts compares every setting it
    // covers.
    EXPECT_EQ(read_file(dir + "/stty.after"), read_file(dir + "/stty.before")) << "terminal modes not restored";
}

// Ends the running game with SIGTERM instead of a key, then checks the status the shell saw and
// the terminal modes left behind. The signal goes out after the title has appeared, when the host
// has already taken the terminal over.
TEST(TerminalHost, TerminationRestoresTheTerminal) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    std::string dir = fresh_dir("terminal_host_term");
    write_fixture_data(dir);
    HeadlessRun title;
    title.dir = dir;
    RunResult at_title = run_headless(title);
    ASSERT_EQ(at_title.status, 3) << at_title.err;

    Tmux t;
    // The commands after the game are joined with semicolons, not &&, because the game is expected
    // to end with a status other than 0 and they must still run. stty.all comes last and is the
    // file waited for.
    std::string script = "cd '" + dir + "' && stty -g > stty.before; '" + std::string(REDIZ_BIN) +
                         "' --host=tty --seed=0 2> err.txt; echo \\$? > status; stty -g > stty.after; stty -a > stty.all; sleep 60";
    ASSERT_EQ(run_shell(t.cmd("new-session -d -s game -x 90 -y 26 \"" + script + "\"")), 0);
    ASSERT_TRUE(pane_reaches(t, at_title.screen));
    // The game is the shell's one child.
    std::string pids = dir + "/pids";
    // The format is in single quotes because an unquoted # at the start of a word would begin a
    // shell comment.
    run_shell(t.cmd("list-panes -t game -F '#{pane_pid}' > '" + pids + "'"));
    std::string shell_pid = read_file(pids);
    while (!shell_pid.empty() && (shell_pid.back() == '\n' || shell_pid.back() == ' ')) shell_pid.pop_back();
    // With an empty pid the pgrep below would have no parent to look under.
    ASSERT_FALSE(shell_pid.empty());
    // The pane's pid is that of the shell running the script. The game is its child, so pgrep -P
    // finds the process to signal while the shell lives on to write the status files.
    ASSERT_EQ(run_shell("kill -TERM $(pgrep -P " + shell_pid + ")"), 0);
    for (int i = 0; i < 100 && !file_exists(dir + "/stty.all"); ++i) usleep(100 * 1000);
    ASSERT_TRUE(file_exists(dir + "/stty.all")) << t.capture();
    // A shell reports a program ended by a signal as 128 plus the signal's number: SIGTERM is 15,
    // which makes 143.
    EXPECT_EQ(read_file(dir + "/status"), "143\n") << read_file(dir + "/err.txt");
    EXPECT_EQ(read_file(dir + "/stty.after"), read_file(dir + "/stty.before"));
    std::string modes = read_file(dir + "/stty.all");
    // stty -a writes a mode that is off with a minus sign, so the leading space tells icanon from
    // -icanon. In the next check the spaces on both sides also keep echo apart from names such as
    // echoe.
    EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
    EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
}

// The expected screens come from separate headless runs: before F1, with the history open, and
// with the next answer given but no F1 at all. The terminal must go through them in turn, which
// shows that F1, Up and Escape were used up by the history and none reached the question below it.
TEST(TerminalHost, TheHistoryOpensScrollsAndClosesWithTheScreenBack) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    std::string dir = fresh_dir("terminal_history");
    write_fixture_data(dir);
    // Each call plays the whole key string from the start of a new game, and the fixed seed makes
    // its screen comparable with the terminal's. The status is checked with EXPECT because gtest's
    // ASSERT cannot be used in a function that returns a value.
    auto headless_screen = [&](const std::string& keys) {
        HeadlessRun run;
        run.dir = dir;
        run.options = {"--seed=5"};
        run.keys = keys;
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, 3) << r.err;
        return r.screen;
    };
    std::string answered = headless_screen("11"), history = headless_screen("11<f1>"),
                after = headless_screen("112");
    // Makes sure the expected screen really is the history. Without this, a headless run that
    // ignored F1 would make the waits below pass on the ordinary screen.
    ASSERT_NE(history.find(u8"メッセージ履歴"), std::string::npos) << history;

    Tmux t;
    std::string script = "cd '" + dir + "' && '" + std::string(REDIZ_BIN) + "' --host=tty --seed=5 2> err.txt; sleep 60";
    ASSERT_EQ(run_shell(t.cmd("new-session -d -s game -x 90 -y 26 \"" + script + "\"")), 0);
    run_shell(t.cmd("send-keys -t game 1"));
    run_shell(t.cmd("send-keys -t game 1"));
    ASSERT_TRUE(pane_reaches(t, answered));
    run_shell(t.cmd("send-keys -t game F1"));
    EXPECT_TRUE(pane_reaches(t, history));
    run_shell(t.cmd("send-keys -t game Up"));
    EXPECT_TRUE(pane_reaches(t, history)) << "fewer lines than a page: nothing to scroll";
    run_shell(t.cmd("send-keys -t game Escape"));
    EXPECT_TRUE(pane_reaches(t, answered)) << "the screen given back";
    run_shell(t.cmd("send-keys -t game 2"));
    // The expected screen was made from "112" alone, so a key leaking out of the history would
    // show here.
    EXPECT_TRUE(pane_reaches(t, after)) << "the game goes on as if nothing had been typed";
}

// F4 in a real terminal: the page of the title's questions as the headless host draws it,
// and the screen given back at ESC, the game going on as if nothing had been typed.
TEST(TerminalHost, TheHelpPageOpensAndClosesWithTheScreenBack) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    std::string dir = fresh_dir("terminal_help");
    write_fixture_data(dir);
    auto headless_screen = [&](const std::string& keys) {
        HeadlessRun run;
        run.dir = dir;
        run.options = {"--seed=5"};
        run.keys = keys;
        RunResult r = run_headless(run);
        EXPECT_EQ(r.status, 3) << r.err;
        return r.screen;
    };
    std::string answered = headless_screen("11"), help = headless_screen("11<f4>"), after = headless_screen("112");
    // The heading names the page for the title, so this checks that help opened and that it opened
    // for the right place.
    ASSERT_NE(help.find(u8"ヘルプ：タイトル画面"), std::string::npos) << help;

    Tmux t;
    std::string script = "cd '" + dir + "' && '" + std::string(REDIZ_BIN) + "' --host=tty --seed=5 2> err.txt; sleep 60";
    ASSERT_EQ(run_shell(t.cmd("new-session -d -s game -x 90 -y 26 \"" + script + "\"")), 0);
    run_shell(t.cmd("send-keys -t game 1"));
    run_shell(t.cmd("send-keys -t game 1"));
    ASSERT_TRUE(pane_reaches(t, answered));
    run_shell(t.cmd("send-keys -t game F4"));
    EXPECT_TRUE(pane_reaches(t, help));
    run_shell(t.cmd("send-keys -t game Escape"));
    EXPECT_TRUE(pane_reaches(t, answered)) << "the screen given back";
    // This 2 must answer the question that was open before F4, as it does in the headless run that
    // never asked for help.
    run_shell(t.cmd("send-keys -t game 2"));
    EXPECT_TRUE(pane_reaches(t, after)) << "the game goes on as if nothing had been typed";
}

// The numbers a captured pane shows at the map (columns 42 on, rows 5-20): each run of
// ASCII digits read as one number, counted.
std::vector<int> map_numbers_in(const std::string& pane) {
    // Indices 0 to 99 are enough because a run is never extended past two digits.
    std::vector<int> count(100, 0);
    std::vector<std::string> lines = lines_of(pane);
    for (size_t row = 5; row <= 20 && row < lines.size(); ++row) {
        // Minus one means no number is open. The last column starts at -2 so that not even column
        // 0 looks like its neighbour.
        int number = -1, last_col = -2;
        for (const Placed& p : placed_chars(lines[row], tmux_width)) {
            bool digit = p.cp >= '0' && p.cp <= '9' && p.col >= 42;
            // placed_chars leaves blanks out, so neighbours in the list need not touch on the
            // screen and the column has to decide. Digits 1 and 2 at columns 50 and 51 read as 12,
            // at 50 and 52 as 1 and 2. Three touching digits 123 read as 12 and then 3.
            if (digit && number >= 0 && number < 10 && p.col == last_col + 1) {
                number = number * 10 + static_cast<int>(p.cp - '0');
            } else {
                // Whatever does not extend the open number closes and counts it. A digit then
                // opens the next one, and anything else leaves none open.
                if (number >= 0) ++count[static_cast<size_t>(number)];
                number = digit ? static_cast<int>(p.cp - '0') : -1;
            }
            last_col = p.col;
        }
        // A number at the end of the row has no character after it to close it.
        if (number >= 0) ++count[static_cast<size_t>(number)];
    }
    return count;
}

// Here the headless screen is no help, since it has no text for the map's numbers. The pane is
// read on its own instead: the numbers 1 to 30 must each stand on the map exactly once, together
// with the question for the country.
TEST(TerminalHost, TheMapOfANewGameShowsEveryCountrysNumber) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    std::string dir = fresh_dir("terminal_map");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the shipped data is not built";
    Tmux t;
    std::string script = "cd '" + dir + "' && '" + std::string(REDIZ_BIN) + "' --host=tty --seed=5 2> err.txt; sleep 60";
    ASSERT_EQ(run_shell(t.cmd("new-session -d -s game -x 90 -y 26 \"" + script + "\"")), 0);
    for (const char* key : {"1", "1", "1", "1"}) run_shell(t.cmd(std::string("send-keys -t game ") + key));
    std::string pane;
    std::vector<int> count;
    // Reads the count vector filled by the latest capture. The vector is empty until then, so this
    // may be called only after map_numbers_in.
    auto all_thirty = [&] {
        for (int n = 1; n <= 30; ++n)
            if (count[static_cast<size_t>(n)] != 1) return false;
        return true;
    };
    for (int i = 0; i < 100; ++i) {
        pane = t.capture();
        count = map_numbers_in(pane);
        // Question and numbers must be there in the same capture, because a capture may catch the
        // screen half drawn.
        if (pane.find(u8"何国にしますか") != std::string::npos && all_thirty()) break;
        usleep(100 * 1000);
    }
    ASSERT_NE(pane.find(u8"何国にしますか"), std::string::npos) << pane;
    // Checked again one by one so that a failure names the number that is missing or doubled.
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(count[static_cast<size_t>(n)], 1) << "number " << n << " on\n" << pane;
    EXPECT_NE(pane.find("\xe2\xa0"), std::string::npos) << "the map itself stays a braille picture";
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> lit;  // one per pixel
    // Pixels are stored row by row from the top. There is no range check: x must be below w and y
    // below h.
    bool at(int x, int y) const { return lit[static_cast<size_t>(y) * w + x] != 0; }
};

// Reads the headless host's plain PBM.
bool read_pbm(const std::string& text, Picture* p) {
    std::istringstream in(text);
    std::string magic;
    in >> magic >> p->w >> p->h;
    if (magic != "P1" || p->w <= 0 || p->h <= 0) return false;
    // Pixels are appended below, so a picture used before must be emptied first.
    p->lit.clear();
    char c;
    // In the plain format the pixels are the characters 0 and 1, with or without space between
    // them, so anything else is passed over. Reading stops at w times h pixels, and too few make
    // the function return false.
    while (in.get(c) && p->lit.size() < static_cast<size_t>(p->w) * p->h)
        if (c == '0' || c == '1') p->lit.push_back(c == '1');
    return p->lit.size() == static_cast<size_t>(p->w) * p->h;
}

// Reads the window's frame (binary PPM); a pixel counts as lit when it is bright.
bool read_ppm(const std::string& data, Picture* p) {
    std::istringstream in(data);
    std::string magic;
    int maxval = 0;
    in >> magic >> p->w >> p->h >> maxval;
    // Exactly one whitespace byte stands between the header and the pixels. Skipping whitespace in
    // general could swallow pixel bytes that happen to have such a value.
    in.get();
    if (magic != "P6" || p->w <= 0 || p->h <= 0) return false;
    size_t n = static_cast<size_t>(p->w) * p->h;
    std::string rgb(n * 3, '\0');
    in.read(&rgb[0], static_cast<std::streamsize>(rgb.size()));
    if (static_cast<size_t>(in.gcount()) != rgb.size()) return false;
    p->lit.resize(n);
    // Green, the second of the three bytes, decides for the pixel: 129 and above is lit, 128 is
    // still dark.
    for (size_t i = 0; i < n; ++i) p->lit[i] = static_cast<uint8_t>(rgb[i * 3 + 1]) > 128;
    return true;
}

// Takes the title's plane from a headless run and the frame from a window run with the same seed,
// then compares them cell by cell wherever the headless screen has no character.
TEST(WindowHost, DrawsThePlaneLikeTheHeadlessHost) {
    if (!have_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::string dir = fresh_dir("window_host");
    write_fixture_data(dir);

    HeadlessRun title;
    title.dir = dir;
    title.options = {"--seed=3"};
    // Asks the headless host for the plane as well as the text; the file is read back further
    // down.
    title.plane_path = dir + "/plane.pbm";
    RunResult headless = run_headless(title);
    ASSERT_EQ(headless.status, 3) << headless.err;

    // The window run is expected to end by itself with status 0 after writing the frame, and the
    // timeout stops one that does not. The -a lets xvfb-run look for a free server number.
    std::string cmd = "cd '" + dir + "' && REDIZ_WINDOW_DUMP='" + dir +
                      "/frame.ppm' SDL_VIDEODRIVER=x11 timeout 60 xvfb-run -a -s '-screen 0 1280x800x24' '" +
                      std::string(REDIZ_BIN) + "' --host=window --seed=3 > window.out 2>&1";
    ASSERT_EQ(run_shell(cmd), 0) << read_file(dir + "/window.out");

    Picture plane, frame;
    ASSERT_TRUE(read_pbm(read_file(dir + "/plane.pbm"), &plane));
    ASSERT_TRUE(read_ppm(read_file(dir + "/frame.ppm"), &frame));
    ASSERT_EQ(plane.w, 640);
    ASSERT_EQ(frame.w % 640, 0);
    // The scale is taken from the frame's width. A frame 1280 wide gives k = 2, and the height
    // must then be 25 * 16 * 2 = 800.
    int k = frame.w / 640;
    ASSERT_EQ(frame.h, 25 * 16 * k) << "a plane pixel is k wide and 2k tall";

    // Cells with a character are drawn with the finer glyphs; every other cell must show
    // the plane's pixels exactly (the cursor block may invert one of them).
    std::vector<std::string> rows = lines_of(headless.screen);
    // Marks the cells covered by text. A double-byte character marks both of its columns, so its
    // right half is not compared with the plane.
    bool text[25][80] = {};
    for (int r = 0; r < 25 && r < static_cast<int>(rows.size()); ++r)
        for (const Placed& p : placed_chars(rows[r], screen_width))
            for (int c = p.col; c < p.col + screen_width(p.cp) && c < 80; ++c) text[r][c] = true;
    int lit_compared = 0, cells_differing = 0;
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            if (text[r][c]) continue;
            bool differs = false;
            for (int y = r * 8; y < r * 8 + 8; ++y) {
                for (int x = c * 8; x < c * 8 + 8; ++x) {
                    bool want = plane.at(x, y);
                    // Counts the lit pixels that were compared. Two blank pictures would agree
                    // everywhere, and the check on this number rules that out.
                    lit_compared += want;
                    // Samples the middle of the k by 2k block of a plane pixel. With k = 2, plane
                    // pixel (3, 5) covers x 6 to 7 and y 20 to 23 of the frame, and is read at (7,
                    // 22).
                    if (frame.at(x * k + k / 2, y * 2 * k + k) != want) differs = true;
                }
            }
            // Adds one for a cell however many of its pixels differ, so an inverted cursor block
            // counts once.
            cells_differing += differs;
        }
    }
    EXPECT_GT(lit_compared, 50) << "the title picture should be among the compared pixels";
    EXPECT_LE(cells_differing, 1);
}


// A taller terminal keeps the newest lines of the history below the screen, and F2 shows
// the land; the screen's own rows stay those of the headless host.
TEST(TerminalHost, TheLogBelowTheScreenAndTheLandOnF2) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    std::string dir = fresh_dir("terminal_views");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the shipped data is not built";
    HeadlessRun run;
    run.dir = dir;
    run.options = {"--seed=5"};
    run.keys = "112";
    RunResult answered = run_headless(run);
    // The same run with F1 added shows the history, from which the newest line is taken.
    run.keys = "112<f1>";
    RunResult history = run_headless(run);
    ASSERT_EQ(answered.status, 3) << answered.err;
    std::vector<std::string> kept = lines_of(history.screen);
    while (!kept.empty() && trimmed(kept.back()).empty()) kept.pop_back();
    // More than one line must be left once the blank rows at the end are gone, or the page's
    // heading could be taken for the newest message.
    ASSERT_GT(kept.size(), 1u) << history.screen;
    const std::string newest = trimmed(kept.back());

    Tmux t;
    std::string script = "cd '" + dir + "' && '" + std::string(REDIZ_BIN) + "' --host=tty --seed=5 2> err.txt; sleep 60";
    ASSERT_EQ(run_shell(t.cmd("new-session -d -s game -x 90 -y 34 \"" + script + "\"")), 0);
    for (const char* key : {"1", "1", "2"}) run_shell(t.cmd(std::string("send-keys -t game ") + key));
    ASSERT_TRUE(pane_reaches(t, answered.screen));
    std::vector<std::string> rows;
    EXPECT_TRUE(wait_for([&] {
        rows = lines_of(t.capture());
        // In a pane of 34 rows the log's heading is row 25 and its last line row 33. The size is
        // tested first, so that the two rows are not read from a shorter capture.
        return rows.size() == 34 && rows[25].find(u8"メッセージ") != std::string::npos && trimmed(rows[33]) == newest;
    })) << "the log under the screen should end with '" << newest << "':\n" << t.capture();

    run_shell(t.cmd("send-keys -t game F2"));
    EXPECT_TRUE(wait_for([&] {
        std::string pane = t.capture();
        return pane.find(u8"勢力図") != std::string::npos && pane.find(u8"織田 信長     15尾張") != std::string::npos;
    })) << t.capture();
    run_shell(t.cmd("send-keys -t game Escape"));
    EXPECT_TRUE(pane_reaches(t, answered.screen)) << "the screen given back";
}

// SDL's BMP of 32-bit pixels: the colours, top row first.
struct Shot {
    int w = 0, h = 0;
    // Each entry is 0xRRGGBB, without the alpha byte.
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * w + x]; }
};
// Takes size, depth and pixel position from the header and turns the pixels into 0xRRGGBB with the
// top row first. Data that is too short, or has fewer than 24 bits a pixel, gives false.
bool read_bmp(const std::string& d, Shot* s) {
    // 54 bytes are the 14 of the file header and the 40 of the basic info header. The fields read
    // below all lie within them.
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
    // Little-endian read. Each byte goes through uint8_t first, because a plain char may be signed
    // and would then spread its sign over the higher bytes.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8 |
                                     static_cast<uint8_t>(d[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24);
    };
    const size_t offset = u32(10);
    const int32_t h = static_cast<int32_t>(u32(22));
    s->w = static_cast<int>(u32(18));
    // A negative height in a BMP means that the rows are stored from the top down.
    s->h = h < 0 ? -h : h;
    const int bytes = (static_cast<uint8_t>(d[28]) | static_cast<uint8_t>(d[29]) << 8) / 8;
    if (bytes < 3 || s->w <= 0) return false;
    // BMP rows are padded to a multiple of four bytes: 5 pixels of 3 bytes make 15, stored as 16.
    const size_t stride = (static_cast<size_t>(s->w) * bytes + 3) & ~static_cast<size_t>(3);
    if (d.size() < offset + stride * s->h) return false;
    s->rgb.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        // With a positive height the bottom row comes first in the file: of 10 rows, picture row 0
        // is file row 9.
        const size_t row = offset + stride * (h < 0 ? y : s->h - 1 - y);
        for (int x = 0; x < s->w; ++x) {
            const size_t p = row + static_cast<size_t>(x) * bytes;
            // A BMP pixel is stored blue, green, red, so the third byte is the highest here. A
            // fourth byte is not read.
            s->rgb[static_cast<size_t>(y) * s->w + x] = static_cast<uint32_t>(
                static_cast<uint8_t>(d[p + 2]) << 16 | static_cast<uint8_t>(d[p + 1]) << 8 | static_cast<uint8_t>(d[p]));
        }
    }
    return true;
}

// The window at the screen the keys lead to, as the window shows it (the strip included),
// and the window's size then.
bool window_shot(const std::string& dir, const std::string& keys, const std::string& env, Shot* shot, std::string* size) {
    // The keys go in through a file, in the same notation as the headless scripts.
    write_file(dir + "/shot.keys", keys);
    // The earlier picture and size are removed first, so that a run that writes none cannot be
    // judged by those of the run before. The env argument is set in front of the command as
    // NAME=value, and may be empty.
    std::string cmd = "cd '" + dir + "' && rm -f shot.bmp size.txt && REDIZ_WINDOW_DUMP='" + dir + "/shot.bmp' REDIZ_WINDOW_KEYS='" +
                      dir + "/shot.keys' REDIZ_WINDOW_SIZE_FILE='" + dir + "/size.txt' " + env +
                      " SDL_VIDEODRIVER=x11 timeout 60 xvfb-run -a -s '-screen 0 1280x1000x24' '" + std::string(REDIZ_BIN) +
                      "' --host=window --seed=5 > window.out 2>&1";
    if (run_shell(cmd) != 0) return false;
    *size = read_file(dir + "/size.txt");
    return read_bmp(read_file(dir + "/shot.bmp"), shot);
}

// Four runs of the window from the start with the same seed: the screen with its strip, the land
// after F2, full screen switched on and off, and the strip hidden. The later pictures are judged
// against the first.
TEST(WindowHost, TheStripUnderTheScreenTheLandAndFullScreenTwice) {
    if (!have_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::string dir = fresh_dir("window_views");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the shipped data is not built";
    Shot shot;
    std::string size;
    ASSERT_TRUE(window_shot(dir, "112", "", &shot, &size)) << read_file(dir + "/window.out");
    // The screen's 25 rows and the strip's 7, each row 8 x 2.4 pixels a plane pixel wide.
    EXPECT_NEAR(static_cast<double>(shot.h) / shot.w, (25 + 7) * 8 * 2.4 / 640, 0.01) << shot.w << " x " << shot.h;
    // The strip has 7 of the 32 rows, so in a picture 960 pixels high it starts at 750.
    const int strip_top = shot.h * 25 / 32;
    // The window stretches the frame to the monitor's proportions, blending the rows it
    // stretches: a colour counts within a few steps.
    auto near = [](uint32_t a, uint32_t b) {
        // Compares blue, green and red in turn. A difference of 6 still counts as the same colour,
        // 7 does not.
        for (int shift = 0; shift <= 16; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 6) return false;
        return true;
    };
    auto count_in = [&](const Shot& in, uint32_t colour, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < in.w; ++x) n += near(in.at(x, y), colour);
        return n;
    };
    auto count = [&](uint32_t colour, int y0, int y1) { return count_in(shot, colour, y0, y1); };
    // The area of the rows counted next. The four rows at the border are left out on both sides,
    // since blending mixes screen and strip there.
    const int strip_area = (shot.h - strip_top - 4) * shot.w;
    EXPECT_GT(count(0x101418, strip_top + 4, shot.h), strip_area / 2) << "the strip's own paper under the screen";
    // Fewer pixels than one row of the picture holds: a few near matches on the screen are
    // tolerated, a stretch of strip paper is not.
    EXPECT_LT(count(0x101418, 0, strip_top - 4), shot.w) << "and not on the screen";
    int text = 0;
    // Bright green marks the letters. The strip's paper has a green of 0x14, far below the limit.
    for (int y = strip_top + 4; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x) text += (shot.at(x, y) >> 8 & 0xFF) > 0x80;
    EXPECT_GT(text, 500) << "the strip's text";

    Shot land;
    std::string land_size;
    ASSERT_TRUE(window_shot(dir, "112<f2>", "", &land, &land_size)) << read_file(dir + "/window.out");
    int coloured = 0;
    // A colour counts once, and only with more than 200 pixels near it, so the sum is 6 only if
    // all six cover a visible area.
    for (uint32_t rgb : {0x9B2D2Du, 0x2E7D32u, 0x2E4A9Bu, 0x6A2E8Bu, 0x1F7A7Au, 0x8A7420u})
        coloured += count_in(land, rgb, 0, strip_top) > 200;
    EXPECT_EQ(coloured, 6) << "the first clans' colours on the map";

    Shot twice;
    std::string twice_size;
    ASSERT_TRUE(window_shot(dir, "112", "REDIZ_WINDOW_FULLSCREEN_TOGGLES=2", &twice, &twice_size))
        << read_file(dir + "/window.out");
    EXPECT_EQ(twice_size, size) << "full screen on and off gives the window its size back";
    // Compared exactly, with no tolerance for colour.
    EXPECT_TRUE(twice.w == shot.w && twice.h == shot.h && twice.rgb == shot.rgb) << "and the same picture";

    // F3 hides the strip: the window loses the strip's height, the screen keeps its size.
    Shot hidden;
    std::string hidden_size;
    ASSERT_TRUE(window_shot(dir, "112", "REDIZ_WINDOW_STRIP_TOGGLES=1", &hidden, &hidden_size))
        << read_file(dir + "/window.out");
    int w = 0, h = 0, hidden_w = 0, hidden_h = 0;
    // The size file holds width and height as two numbers, and both must be read before they can
    // be compared.
    ASSERT_EQ(std::sscanf(size.c_str(), "%d %d", &w, &h), 2);
    ASSERT_EQ(std::sscanf(hidden_size.c_str(), "%d %d", &hidden_w, &hidden_h), 2);
    EXPECT_EQ(hidden_w, w);
    // Without the strip 25 of 32 rows remain: a window 960 high becomes 750. The margin allows for
    // rounding.
    EXPECT_NEAR(hidden_h, h * 25.0 / 32, 1.5) << hidden_size;
    EXPECT_NEAR(static_cast<double>(hidden.h) / hidden.w, 25 * 8 * 2.4 / 640, 0.01) << "the screen alone";
    EXPECT_NEAR(hidden.w, shot.w, 2) << "at the size it had over the strip";
}

// F4 in the window: the page stands over the screen, and ESC gives back the very picture
// the window showed before it.
TEST(WindowHost, TheHelpPageStandsOverTheScreenAndGoesAgain) {
    // Three runs from the start give the picture without help, with it, and after closing it.
    // Which cells should be blank on the page comes from a headless run of the same keys.
    if (!have_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::string dir = fresh_dir("window_help");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the shipped data is not built";
    Shot plain, help, closed;
    std::string size;
    ASSERT_TRUE(window_shot(dir, "112", "", &plain, &size)) << read_file(dir + "/window.out");
    ASSERT_TRUE(window_shot(dir, "112<f4>", "", &help, &size)) << read_file(dir + "/window.out");
    ASSERT_TRUE(window_shot(dir, "112<f4><esc>", "", &closed, &size)) << read_file(dir + "/window.out");
    // The cells are measured from the help picture's height and applied to both pictures, so the
    // sizes must agree first.
    ASSERT_TRUE(help.w == plain.w && help.h == plain.h);
    // The cells the headless host leaves blank on the page show nothing in the window: the
    // map under the page is gone. Before F4 the same cells hold the map's lines.
    HeadlessRun page;
    page.dir = dir;
    page.options = {"--seed=5"};
    page.keys = "112<f4>";
    RunResult headless = run_headless(page);
    ASSERT_EQ(headless.status, 3) << headless.err;
    ASSERT_NE(headless.screen.find(u8"ヘルプ：大名家を選ぶ"), std::string::npos) << headless.screen;
    std::vector<std::string> rows = lines_of(headless.screen);
    // The cells with a character on the help page. The same mask is used for the picture before
    // F4, so both counts are over the same cells.
    bool text[25][80] = {};
    for (int r = 0; r < 25 && r < static_cast<int>(rows.size()); ++r)
        for (const Placed& p : placed_chars(rows[r], screen_width))
            for (int c = p.col; c < p.col + screen_width(p.cp) && c < 80; ++c) text[r][c] = true;
    const int screen_h = help.h * 25 / 32;  // the strip below
    // Counts the cells without text that have at least one bright pixel inside. On a screen of
    // 1280 by 750 a cell is 16 by 30 pixels, and the first cell of row 1 is searched at x 2 to 13
    // and y 32 to 57.
    auto lit_blank_cells = [&](const Shot& in) {
        int n = 0;
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c) {
                if (text[r][c]) continue;
                bool lit = false;
                // The cell's inside, clear of the neighbours' blending.
                for (int y = r * screen_h / 25 + 2; y < (r + 1) * screen_h / 25 - 2; ++y)
                    for (int x = c * in.w / 80 + 2; x < (c + 1) * in.w / 80 - 2; ++x)
                        lit = lit || (in.at(x, y) >> 8 & 0xFF) > 0x80;
                n += lit;
            }
        return n;
    };
    EXPECT_LE(lit_blank_cells(help), 1) << "the map under the page";
    // Shows that these cells did hold something before. Otherwise the near-empty count on the help
    // page would say nothing.
    EXPECT_GT(lit_blank_cells(plain), 50) << "the map before F4";
    EXPECT_TRUE(closed.rgb == plain.rgb) << "ESC gives the same picture back";
}

// The English game folder's files, as the build makes them for it.
bool copy_english_data(const std::string& dir) {
    // The first missing file ends the copy with false, although files before it may already be
    // written. The tests then skip.
    for (const char* name : {"REDIZ.INI", "rediz.cg2", "rediz.map"}) {
        std::string from = std::string(REDIZ_DATA_DIR) + "/en/" + name;
        if (!file_exists(from)) return false;
        write_file(dir + "/" + name, read_file(from));
    }
    return true;
}

// Looks for Japanese punctuation and kana, for kanji, and for the full-width and half-width forms,
// so a full-width Latin letter counts too.
bool has_japanese(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        int n = utf8_decode(utf8.data() + i, static_cast<int>(utf8.size() - i), &cp);
        // Bytes that do not decode count as a find, so a garbled screen cannot pass as English.
        if (n <= 0) return true;
        if ((cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
        i += static_cast<size_t>(n);
    }
    return false;
}

// The English edition in a real terminal: the title, the map of the country choice and the
// first turn menu as the headless host shows them, and no Japanese character on the way.
TEST(TerminalHost, TheEnglishEditionShowsTheHeadlessScreensAndNoJapanese) {
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    std::string dir = fresh_dir("terminal_english");
    if (!copy_english_data(dir)) GTEST_SKIP() << "the English data (data/en) is not built";
    std::vector<std::string> screens;
    // Three stages, each played from the start: the title, the country choice, and the first menu.
    // The keys sent to tmux below must follow these scripts step for step.
    for (const char* keys : {"", "1121<enter>", "1121<enter>1"}) {
        HeadlessRun run;
        run.dir = dir;
        run.keys = keys;
        run.options = {"--seed=5", "--lang=en"};
        RunResult got = run_headless(run);
        ASSERT_EQ(got.status, 3) << got.err;
        screens.push_back(got.screen);
    }
    Tmux t;
    std::string script = "cd '" + dir + "' && '" + std::string(REDIZ_BIN) + "' --host=tty --lang=en --seed=5 2> err.txt; sleep 60";
    ASSERT_EQ(run_shell(t.cmd("new-session -d -s game -x 100 -y 30 \"" + script + "\"")), 0);
    EXPECT_TRUE(pane_reaches(t, screens[0]));
    // This looks at the whole pane of 30 rows, while pane_reaches compares 25, so it covers the
    // lines below the screen as well.
    EXPECT_FALSE(has_japanese(t.capture())) << t.capture();
    for (const char* key : {"1", "1", "2", "1", "Enter"}) run_shell(t.cmd(std::string("send-keys -t game ") + key));
    EXPECT_TRUE(pane_reaches(t, screens[1]));
    EXPECT_FALSE(has_japanese(t.capture())) << t.capture();
    run_shell(t.cmd("send-keys -t game 1"));
    EXPECT_TRUE(pane_reaches(t, screens[2]));
    EXPECT_FALSE(has_japanese(t.capture())) << t.capture();
}

// The English title in the window: every cell the headless host's English screen has a
// character in shows that character's glyph, and every other cell the plane, so the window
// shows what the headless host does, where nothing is Japanese.
TEST(WindowHost, TheEnglishTitleIsTheHeadlessHostsGlyphForGlyph) {
    if (!have_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::string dir = fresh_dir("window_english");
    if (!copy_english_data(dir)) GTEST_SKIP() << "the English data (data/en) is not built";
    HeadlessRun title;
    title.dir = dir;
    title.options = {"--seed=3", "--lang=en"};
    title.plane_path = dir + "/plane.pbm";
    RunResult headless = run_headless(title);
    ASSERT_EQ(headless.status, 3) << headless.err;
    // The comparison below knows glyphs for ASCII characters alone. A Japanese character on the
    // screen would be taken for bare plane.
    ASSERT_FALSE(has_japanese(headless.screen)) << headless.screen;
    std::string cmd = "cd '" + dir + "' && REDIZ_WINDOW_DUMP='" + dir +
                      "/frame.ppm' SDL_VIDEODRIVER=x11 timeout 60 xvfb-run -a -s '-screen 0 1280x800x24' '" +
                      std::string(REDIZ_BIN) + "' --host=window --lang=en --seed=3 > window.out 2>&1";
    ASSERT_EQ(run_shell(cmd), 0) << read_file(dir + "/window.out");
    Picture plane, frame;
    ASSERT_TRUE(read_pbm(read_file(dir + "/plane.pbm"), &plane));
    ASSERT_TRUE(read_ppm(read_file(dir + "/frame.ppm"), &frame));
    int k = frame.w / 640;
    ASSERT_EQ(frame.h, 25 * 16 * k);
    std::vector<std::string> rows = lines_of(headless.screen);
    int glyph_cells = 0, cells_differing = 0;
    for (int r = 0; r < 25; ++r) {
        // Zero means that the cell has no character and must show the plane.
        char cells[80];
        std::memset(cells, 0, sizeof cells);
        if (r < static_cast<int>(rows.size()))
            for (const Placed& p : placed_chars(rows[r], screen_width))
                if (p.col < 80 && p.cp < 0x80 && p.cp != ' ') cells[p.col] = static_cast<char>(p.cp);
        for (int c = 0; c < 80; ++c) {
            bool differs = false;
            // Sixteen bytes, one for each row of the glyph, with the leftmost pixel in the highest
            // bit.
            const uint8_t* glyph = cells[c] ? sjis_glyph16(static_cast<uint16_t>(cells[c])) : nullptr;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // A glyph has 16 rows of its own, while each plane row is shown twice: y = 5
                    // in the cell reads plane row r * 8 + 2. In a cell with a glyph the plane is
                    // not looked at.
                    bool want = glyph ? (glyph[y] >> (7 - x)) & 1 : plane.at(c * 8 + x, r * 8 + y / 2);
                    // Reads the middle of a k by k block. With k = 2, column 1, row 0, x = 3 and y
                    // = 5 are read at (23, 11).
                    if (frame.at((c * 8 + x) * k + k / 2, (r * 16 + y) * k + k / 2) != want) differs = true;
                }
            }
            glyph_cells += glyph != nullptr;
            cells_differing += differs;
        }
    }
    EXPECT_GT(glyph_cells, 20) << "the title question should be among the compared cells";
    EXPECT_LE(cells_differing, 1) << "(the cursor block may invert one)";
}

// A campaign lost in its first battle, handed to the computer with F5, in a terminal with
// room for the log: under the game-over screen the log ends with the campaign's chart.
TEST(TerminalHost, TheGameOverLogEndsWithTheCampaignsChart) {
    // Plays the game in the terminal key by key, using headless runs to know when each prompt is
    // up. After F5 it waits for the game-over screen and checks the log's last line and the count
    // of battles.
    if (!have_program("tmux")) GTEST_SKIP() << "tmux is not installed";
    std::string dir = fresh_dir("terminal_summary");
    if (!copy_game_data(dir)) GTEST_SKIP() << "the shipped data is not built";
    // 尾張's daimyo marches alone on 美濃 with 1 rice and a castle lord left behind.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"1", "1"}, {"1", "1"}, {"2", "2"}, {"1", "1"}, {"5", "5"}, {"<enter>", "Enter"}, {"1", "1"},
        {"5", "5"}, {"3", "3"}, {"1", "1"}, {"4", "4"}, {"<enter>", "Enter"}, {"<space>", "Space"},
        {"<esc>", "Escape"}, {"1", "1"}, {"<enter>", "Enter"}, {"1", "1"}, {"<space>", "Space"}, {"<f5>", "F5"}};
    Tmux t;
    std::string script = "cd '" + dir + "' && '" + std::string(REDIZ_BIN) + "' --host=tty --seed=3 2> err.txt; sleep 90";
    ASSERT_EQ(run_shell(t.cmd("new-session -d -s game -x 90 -y 34 \"" + script + "\"")), 0);
    // The keys sent so far in the headless notation, the first of each pair; the second is tmux's
    // name for the same key.
    std::string prefix;
    for (const auto& k : keys) {
        // Each prompt discards keys typed ahead: a key goes once the screen asks for it.
        HeadlessRun run;
        // A new headless run plays all earlier keys from the start and ends on the prompt at which
        // the next key is due.
        run.dir = dir;
        run.options = {"--seed=3"};
        run.keys = prefix;
        RunResult waiting = run_headless(run);
        if (k.first == "<f5>")  // the terminal draws the battlefield its own way: the menu is enough
            ASSERT_TRUE(wait_for([&] { return t.capture().find(u8"(6)情報") != std::string::npos; })) << t.capture();
        else
            ASSERT_TRUE(pane_reaches(t, waiting.screen)) << "before " << k.first;
        run_shell(t.cmd("send-keys -t game " + k.second));
        // Added after the key has gone out, so the headless run at the top of the loop shows the
        // screen before the next key, not after it.
        prefix += k.first;
    }
    std::vector<std::string> rows;
    EXPECT_TRUE(wait_for([&] {
        rows = lines_of(t.capture());
        // The row count is tested first, so row 33 exists when it is read as the log's last line.
        return rows.size() == 34 && t.capture().find(u8"Ｏｖｅｒ") != std::string::npos &&
               trimmed(rows[33]) == u8"1560年 1月 1560年       0国";  // the line's date first
    }, 600)) << "the log under the game-over screen should end with the chart:\n" << t.capture();
    std::string pane = t.capture();
    EXPECT_NE(pane.find(u8"合戦 1 回、うち勝利 0 回"), std::string::npos) << pane;
    // Answers the game-over screen. Nothing is checked after this key, and the session ends with
    // the test.
    run_shell(t.cmd("send-keys -t game Enter"));
}

}  // namespace
