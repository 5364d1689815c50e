/*
 * Cuts a text source into numbered lines, words and range-checked numbers, and converts names for
 * output. The map builder reads the whole file first, splits each kept line, then parses its
 * words. Helpers return false on bad input, and the caller words the message for refuse.
 */
#include "source_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iconv.h>

bool read_source(const std::string& path, SourceFile& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.path = path;
    out.lines.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before any line is skipped, so messages match the file as an editor shows it.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string::size_type hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        // What is kept ends in a non-blank, so split_words gives at least one word and callers may
        // read w[0] unchecked.
        if (line.empty()) continue;
        out.lines.push_back({number, line});
    }
    return true;
}

std::vector<std::string> split_words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

bool parse_number(const std::string& word, long lo, long hi, long& value) {
    // Nine characters at most fit a 32-bit long, so strtol cannot overflow.
    if (word.empty() || word.size() > 9) return false;
    std::string::size_type i = (word[0] == '-') ? 1 : 0;
    if (i == word.size()) return false;
    for (; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    // Written even when out of range: 301 against 1..300 returns false but leaves value at 301.
    value = std::strtol(word.c_str(), nullptr, 10);
    return value >= lo && value <= hi;
}

bool to_sjis(const std::string& utf8, std::string& sjis) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = utf8;
    // CP932 takes at most two bytes a character and UTF-8 at least one, so the output always fits.
    std::vector<char> buf(in.size() * 2 + 8);
    char* src = in.data();
    size_t src_left = in.size();
    char* dst = buf.data();
    size_t dst_left = buf.size();
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    if (r != 0 || src_left != 0) return false;  // untranslatable or only approximated
    sjis.assign(buf.data(), buf.size() - dst_left);
    return true;
}

int refuse(const std::string& path, int line, const std::string& reason) {
    if (line > 0)
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, reason.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", path.c_str(), reason.c_str());
    return 1;
}
