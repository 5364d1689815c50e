// Reading the readable data sources: lines with comments stripped, blank-separated words,
// numbers, the Shift-JIS form of a name, and refusals that name the file and line.
#pragma once
#include <string>
#include <vector>

struct SourceLine {
    int number = 0;     // 1-based line number in the file
    std::string text;   // the line without its comment and trailing blanks
};

struct SourceFile {
    std::string path;
    std::vector<SourceLine> lines;  // non-empty lines only
};

// Reads path; '#' starts a comment to the end of the line. False when it cannot be read.
bool read_source(const std::string& path, SourceFile& out);
// The words of a line, split at ASCII blanks and tabs.
std::vector<std::string> split_words(const std::string& text);
// A whole decimal number within lo..hi; false for anything else.
bool parse_number(const std::string& word, long lo, long hi, long& value);
// UTF-8 to Shift-JIS (CP932); false when some character has no Shift-JIS form.
bool to_sjis(const std::string& utf8, std::string& sjis);

// Prints "path:line: reason" on standard error; returns 1, the tools' failure status.
int refuse(const std::string& path, int line, const std::string& reason);
