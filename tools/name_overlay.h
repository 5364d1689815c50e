// The English names of a scenario, kept apart from its figures: a table from the Japanese
// name of a country or general, as the scenario's sources write it, to the English one.
#pragma once
#include <map>
#include <string>

struct NameOverlay {
    struct Entry {
        std::string english;
        int line = 0;
    };
    std::string path;
    std::map<std::string, Entry> names;  // by the Japanese name, UTF-8, words one blank apart
};

// Reads "JAPANESE = ENGLISH" lines. Refuses, with the file and line, a line without both
// sides, an English name that is not printable ASCII, a Japanese name given twice and an
// English name given to two Japanese ones. False after a refusal.
bool read_name_overlay(const std::string& path, NameOverlay& out);

// The English name for a Japanese name of the scenario's sources (read at source:line). It
// must exist (else the refusal names the source's line) and fit width columns; a general's
// needs a blank after his family name (else the refusal names the overlay's line). False
// after a refusal.
bool english_name(const NameOverlay& overlay, const std::string& japanese, int width,
                  bool family_first, const std::string& source, int line, std::string& english);
