/*
 * Runs a tool through the shell with both output streams sent to a numbered text file, then reads
 * that file back beside the decoded exit status. The rest passes file work on to the shared test
 * support and edits source text in memory, reporting a missing piece as a test failure.
 */
#include "tool_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/run_program.h"

ToolResult run_tool(const std::string& program, const std::vector<std::string>& args) {
    static int serial = 0;
    std::string out = fresh_dir("data-tool-output") + "/out" + std::to_string(++serial) + ".txt";
    std::string cmd = "'" + program + "'";
    // Single quotes keep blanks and shell characters literal, so an argument must not hold a
    // single quote itself.
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " >'" + out + "' 2>&1";
    int raw = std::system(cmd.c_str());
    ToolResult r;
    // A tool ended by a signal gets 128 plus its number, as shells report it: signal 11 gives 139.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    r.output = read_file(out);
    return r;
}

std::string scratch_dir(const std::string& name) { return fresh_dir(name); }
std::string read_bytes(const std::string& path) { return read_file(path); }
void write_bytes(const std::string& path, const std::string& bytes) { write_file(path, bytes); }

std::string source_text(const std::string& relative_path) {
    return read_file(std::string(DATA_SOURCE_DIR) + "/" + relative_path);
}

std::string replaced(const std::string& text, const std::string& from, const std::string& to,
                     int* line) {
    std::string::size_type at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the source no longer holds: " << from;
        if (line) *line = 0;
        return text;
    }
    if (line) *line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    return text.substr(0, at) + to + text.substr(at + from.size());
}
