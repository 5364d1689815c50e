/*
 * Reads the table of names into a map and answers lookups from it. The reader checks what can be
 * judged from the table alone and stops at the first bad line, leaving the entries before it in
 * the map. Width and the blank in a general's name depend on the use, so they are checked at
 * lookup, with the line number stored beside each name.
 */
#include "name_overlay.h"

#include <vector>

#include "source_text.h"

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

}  // namespace

bool read_name_overlay(const std::string& path, NameOverlay& out) {
    SourceFile src;
    if (!read_source(path, src)) return refuse(path, 0, "cannot be read") == 0;
    out.path = path;
    out.names.clear();
    std::map<std::string, int> english_lines;
    for (const SourceLine& line : src.lines) {
        // The first equals sign divides the line; a later one stays in the English name.
        std::string::size_type eq = line.text.find('=');
        std::string japanese = eq == std::string::npos ? "" : joined(split_words(line.text.substr(0, eq)));
        std::string english = eq == std::string::npos ? "" : joined(split_words(line.text.substr(eq + 1)));
        if (japanese.empty() || english.empty())
            return refuse(path, line.number, "expected JAPANESE NAME = ENGLISH NAME") == 0;
        // UTF-8 bytes above 0x7f fail whether char is signed (negative, below 0x20) or unsigned
        // (above 0x7e).
        for (char ch : english)
            if (ch < 0x20 || ch > 0x7e)
                return refuse(path, line.number,
                              "the English name '" + english + "' is not printable ASCII") == 0;
        auto given = out.names.find(japanese);
        if (given != out.names.end())
            return refuse(path, line.number,
                          "'" + japanese + "' is given twice (first on line " +
                              std::to_string(given->second.line) + ")") == 0;
        // The reverse table, from English name to line, exists for this check alone.
        auto taken = english_lines.find(english);
        if (taken != english_lines.end())
            return refuse(path, line.number,
                          "'" + english + "' is already the English name on line " +
                              std::to_string(taken->second)) == 0;
        out.names[japanese] = {english, line.number};
        english_lines[english] = line.number;
    }
    return true;
}

bool english_name(const NameOverlay& overlay, const std::string& japanese, int width,
                  bool family_first, const std::string& source, int line, std::string& english) {
    auto found = overlay.names.find(japanese);
    if (found == overlay.names.end())
        return refuse(source, line, "'" + japanese + "' has no English name in " + overlay.path) == 0;
    const NameOverlay::Entry& e = found->second;
    // Bytes equal columns here, since the reader let only printable ASCII through: a name of 9
    // letters is refused at width 8.
    if (static_cast<int>(e.english.size()) > width)
        return refuse(overlay.path, e.line,
                      "'" + e.english + "' is " + std::to_string(e.english.size()) +
                          " columns, more than the " + std::to_string(width) + " its screens give it") == 0;
    // joined() leaves no blank at either end, so one found here stands between two words.
    if (family_first && e.english.find(' ') == std::string::npos)
        return refuse(overlay.path, e.line,
                      "'" + e.english + "' needs a blank after the family name") == 0;
    // Set on success only; after a refusal the caller's string is unchanged.
    english = e.english;
    return true;
}
