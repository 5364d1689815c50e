// Running the data tools from the tests: a command line in, its status and output out.
#pragma once
#include <string>
#include <vector>

struct ToolResult {
    int status = -1;
    std::string output;  // standard output and standard error together
};

ToolResult run_tool(const std::string& program, const std::vector<std::string>& args);

// Folders and files for the data tests (the shared test support, kept out of the test
// files themselves because its header and the game state's both declare screen_rows).
std::string scratch_dir(const std::string& name);
std::string read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::string& bytes);

// The text of a file of the data sources, and a copy of it with one piece replaced; the
// line on which the piece stands is returned in line (0 when it is not found).
std::string source_text(const std::string& relative_path);
std::string replaced(const std::string& text, const std::string& from, const std::string& to,
                     int* line = nullptr);
