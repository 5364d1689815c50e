/*
 * Gives tests their file helpers, runs a game program on the headless host and compares the
 * screens it leaves. A run passes everything through files named .run.* in its folder: the keys go
 * in, and the dump, trace, output and errors are read back once the child has ended. Runs sharing
 * a folder must therefore follow one another.
 */
#include "tests/support/run_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// (No <filesystem> here: its clock types carry characters that have no Shift-JIS form.)

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& path) {
    // A file that cannot be opened reads as an empty string, so use file_exists() to tell it from
    // an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool file_exists(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to nowhere counts as missing.
    return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) out.push_back(e->d_name);
        closedir(d);
    }
    // readdir gives names in no fixed order; sorting lets tests compare whole lists. A folder that
    // cannot be opened gives an empty list.
    std::sort(out.begin(), out.end());
    return out;
}

bool copy_game_data(const std::string& dir) {
    const char* names[] = {"REDIZ.INI", "rediz.cg2", "rediz.map"};
    // All three are looked for before the first is copied, so a false result leaves dir untouched.
    for (const char* n : names)
        if (!file_exists(std::string(REDIZ_DATA_DIR) + "/" + n)) return false;
    for (const char* n : names)
        write_file(dir + "/" + n, read_file(std::string(REDIZ_DATA_DIR) + "/" + n));
    return true;
}

RunResult run_headless(const HeadlessRun& run) {
    RunResult r;
    std::string base = run.dir + "/.run";
    std::string keys = base + ".keys", dump = base + ".dump", trace = base + ".trace";
    std::string out = base + ".out", err = base + ".err";
    write_file(keys, run.keys);
    // A program that dies before writing its dump or trace must not be credited with those of an
    // earlier run.
    std::remove(dump.c_str());
    std::remove(trace.c_str());
    std::vector<std::string> argv_s = {run.program, "--host=headless", "--keys=" + keys};
    if (run.dump) argv_s.push_back("--dump=" + dump);
    if (run.trace) argv_s.push_back("--trace=" + trace);
    if (!run.plane_path.empty()) argv_s.push_back("--plane=" + run.plane_path);
    for (auto& o : run.options) argv_s.push_back(o);
    if (!run.args.empty()) argv_s.push_back("--");
    for (auto& a : run.args) argv_s.push_back(a);
    std::vector<char*> argv;
    // These pointers lead into argv_s, so it must not grow from here on: a reallocation would move
    // the strings.
    for (auto& s : argv_s) argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        // The output paths opened next begin with run.dir, so it has to be absolute; a relative
        // one would be looked up inside itself. A relative program path is likewise resolved from
        // the new folder.
        if (chdir(run.dir.c_str()) != 0) _exit(126);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        if (run.guard_seconds) alarm(run.guard_seconds);  // kept across exec
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal gives 128 plus its number, so a segmentation fault (11) is 139.
    // 126 and 127 can also come from the child's failed chdir or exec above.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.screen = read_file(dump);
    r.out = read_file(out);
    r.err = read_file(err);
    if (run.trace) r.trace = read_file(trace);
    return r;
}

static std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : s) {
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Keeps a last line that has no newline. Empty lines at the end are then dropped, so
    // "a\nb\n\n" and "a\nb" both give two lines.
    if (!cur.empty()) lines.push_back(cur);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

::testing::AssertionResult screens_match(const std::string& actual, const std::string& expected) {
    auto a = split_lines(actual), e = split_lines(expected);
    size_t n = std::max(a.size(), e.size());
    bool same = true;
    std::ostringstream msg;
    msg << "screens differ (row: '!' marks a difference; expected | actual)\n";
    for (size_t i = 0; i < n; ++i) {
        // Rows missing on the shorter side compare as empty. Spaces at the end of a row do count
        // as a difference.
        std::string x = i < e.size() ? e[i] : "", y = i < a.size() ? a[i] : "";
        bool d = x != y;
        same = same && !d;
        msg << (d ? "! " : "  ") << (i < 10 ? " " : "") << i << " expected |" << x << "\n"
            << (d ? "! " : "  ") << (i < 10 ? " " : "") << i << " actual   |" << y << "\n";
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << msg.str();
}

// Rows count from 0 and last is included; first must not be negative. Rows past the end come out
// empty, so rows 1 to 3 of "a\nb" give "b\n\n\n".
std::string screen_row_range(const std::string& screen_text, int first, int last) {
    auto lines = split_lines(screen_text);
    std::string out;
    for (int i = first; i <= last; ++i) {
        if (i < static_cast<int>(lines.size())) out += lines[i];
        out += "\n";
    }
    return out;
}
