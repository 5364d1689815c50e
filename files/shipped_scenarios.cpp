/*
 * Finds the scenarios that can be played, reads what each says about itself and prints the list.
 * list_scenarios puts the data folder's own scenario first, then walks the scenarios folder and
 * has read_scenario_about fill the next entry of the caller's array for a folder that holds a
 * REDIZ.INI. That reader sets its defaults before it opens about.txt, so an entry is usable even
 * when the call returns false.
 */
#include "files/shipped_scenarios.h"

#include "files/safe_read.h"
#include "text/text.h"

#include <dirent.h>
#include <limits.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// An about.txt is a few lines; anything larger is not one.
constexpr size_t ABOUT_FILE_LIMIT = 16 * 1024;

// Cuts the text to cap - 1 bytes and ends it with a zero: with cap 17 and n 20, 16 bytes are
// copied and out[16] is the end. cap must be at least 1, or cap - 1 would wrap round.
void copy_text(char* out, size_t cap, const char* from, size_t n) {
    if (n >= cap) n = cap - 1;
    std::memcpy(out, from, n);
    out[n] = 0;
}

bool has_scenario_file(const char* folder) {
    char path[PATH_MAX];
    int n = std::snprintf(path, sizeof path, "%s/REDIZ.INI", folder);
    // snprintf returns the length the whole path needs, so a result of sizeof path or more means
    // the path was cut and must not be looked up.
    return n > 0 && static_cast<size_t>(n) < sizeof path && look_at_file(path) == READ_OK;
}

}  // namespace

bool scenario_name_fits(const char* name) {
    if (!name) return false;
    size_t n = std::strlen(name);
    if (n == 0 || n > SCENARIO_NAME_MAX) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    }
    return true;
}

bool read_scenario_about(const char* folder, const char* fallback_name, ScenarioAbout* out) {
    *out = ScenarioAbout{};
    copy_text(out->name, sizeof out->name, fallback_name, std::strlen(fallback_name));
    out->year = 1560;
    char path[PATH_MAX];
    int len = std::snprintf(path, sizeof path, "%s/%s", folder, SCENARIO_ABOUT_FILE);
    if (len <= 0 || static_cast<size_t>(len) >= sizeof path) return false;
    // One byte more than the read limit, for the zero that ends the text. The buffer is static, so
    // two calls must not run at the same time.
    static char bytes[ABOUT_FILE_LIMIT + 1];
    size_t got = 0;
    if (read_file_bytes(path, bytes, ABOUT_FILE_LIMIT, &got, nullptr, ABOUT_FILE_LIMIT) != READ_OK) return false;
    bytes[got] = 0;
    // The title and the description in the chosen language (title_CODE, about_CODE), else in
    // the source language, else in any language the file has.
    char own_title[24], own_about[24], source_title[24], source_about[24];
    std::snprintf(own_title, sizeof own_title, "title_%s", language_codes[text_language]);
    std::snprintf(own_about, sizeof own_about, "about_%s", language_codes[text_language]);
    std::snprintf(source_title, sizeof source_title, "title_%s", language_codes[SOURCE_LANGUAGE]);
    std::snprintf(source_about, sizeof source_about, "about_%s", language_codes[SOURCE_LANGUAGE]);
    char other_title[sizeof out->title] = "", other_about[sizeof out->about] = "";
    char any_title[sizeof out->title] = "", any_about[sizeof out->about] = "";
    for (char* line = bytes; *line;) {
        char* end = std::strchr(line, '\n');
        char* next = end ? end + 1 : line + std::strlen(line);
        // A last line without a newline ends at the closing zero; next points there too, which
        // stops the loop.
        if (!end) end = next;
        if (end > line && end[-1] == '\r') --end;
        char* colon = static_cast<char*>(std::memchr(line, ':', static_cast<size_t>(end - line)));
        if (line[0] != '#' && colon) {
            const size_t key_len = static_cast<size_t>(colon - line);
            const char* value = colon + 1;
            while (value < end && *value == ' ') ++value;
            const size_t n = static_cast<size_t>(end - value);
            // The key in the line ends at the colon, not at a zero, so its length is compared as
            // well: "names" does not match "name".
            auto is = [&](const char* key) { return std::strlen(key) == key_len && std::strncmp(line, key, key_len) == 0; };
            auto starts = [&](const char* key) { return key_len > std::strlen(key) && std::strncmp(line, key, std::strlen(key)) == 0; };
            char word[32];
            if (is("name")) {
                // word holds more than a name may have, so a name of 20 letters stays 20 long and
                // is refused instead of being cut to 16 and accepted.
                copy_text(word, sizeof word, value, n);
                if (scenario_name_fits(word)) copy_text(out->name, sizeof out->name, word, std::strlen(word));
            } else if (is("year")) {
                copy_text(word, sizeof word, value, n);
                char* stop = nullptr;
                long y = std::strtol(word, &stop, 10);
                // The whole value must be a number in this range: "1575" is taken, while "1575 AD"
                // stops at the blank and leaves the year as it was.
                if (stop != word && *stop == 0 && y >= 1500 && y <= 1700) out->year = static_cast<int>(y);
            } else if (is(own_title)) {
                copy_text(out->title, sizeof out->title, value, n);
            } else if (is(source_title)) {
                copy_text(other_title, sizeof other_title, value, n);
            } else if (starts("title_") && !any_title[0]) {
                copy_text(any_title, sizeof any_title, value, n);
            } else if (is(own_about)) {
                copy_text(out->about, sizeof out->about, value, n);
            } else if (is(source_about)) {
                copy_text(other_about, sizeof other_about, value, n);
            } else if (starts("about_") && !any_about[0]) {
                copy_text(any_about, sizeof any_about, value, n);
            }
        }
        line = next;
    }
    // The order matters: the source language's text is first filled from any other language, then
    // stands in for a missing text in the chosen one. A file with only title_fr thus still gives a
    // title. The buffers of a pair have one size, so whole arrays can be copied.
    if (!other_title[0]) std::memcpy(other_title, any_title, sizeof any_title);
    if (!other_about[0]) std::memcpy(other_about, any_about, sizeof any_about);
    if (!out->title[0]) std::memcpy(out->title, other_title, sizeof other_title);
    if (!out->about[0]) std::memcpy(out->about, other_about, sizeof other_about);
    return true;
}

int list_scenarios(const char* data_dir, ScenarioAbout* out, int cap) {
    int count = 0;
    if (cap <= 0) return 0;
    if (has_scenario_file(data_dir)) {
        read_scenario_about(data_dir, DEFAULT_SCENARIO_NAME, &out[count]);
        out[count++].is_default = true;
    }
    char folder[PATH_MAX];
    int len = std::snprintf(folder, sizeof folder, "%s/%s", data_dir, SCENARIOS_FOLDER);
    if (len <= 0 || static_cast<size_t>(len) >= sizeof folder) return count;
    DIR* dir = opendir(folder);
    if (!dir) return count;
    // Sorting starts here, so the default scenario, when there is one, stays first whatever its
    // year.
    const int first_listed = count;
    while (const dirent* entry = readdir(dir)) {
        if (count >= cap) break;
        // This also drops "." and "..", as a dot is not among the allowed characters.
        if (!scenario_name_fits(entry->d_name)) continue;
        char one[PATH_MAX];
        len = std::snprintf(one, sizeof one, "%s/%s", folder, entry->d_name);
        if (len <= 0 || static_cast<size_t>(len) >= sizeof one || !has_scenario_file(one)) continue;
        read_scenario_about(one, entry->d_name, &out[count]);
        // The folder's name is what --scenario takes, whatever its about.txt says.
        copy_text(out[count].name, sizeof out[count].name, entry->d_name, std::strlen(entry->d_name));
        out[count++].is_default = false;
    }
    closedir(dir);
    std::sort(out + first_listed, out + count, [](const ScenarioAbout& a, const ScenarioAbout& b) {
        return a.year != b.year ? a.year < b.year : std::strcmp(a.name, b.name) < 0;
    });
    return count;
}

void print_scenarios(const ScenarioAbout* list, int count) {
    for (int i = 0; i < count; ++i) {
        const ScenarioAbout& s = list[i];
        std::printf("%-10s %d  %s%s\n", s.name, s.year, s.title, s.is_default ? "  (default)" : "");
        // Ten blanks and seven more put the description at column 17, right under the title: 10
        // for the name, 1 blank, 4 digits of the year, 2 blanks.
        if (s.about[0]) std::printf("%-10s       %s\n", "", s.about);
    }
}
