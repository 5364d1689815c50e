// The text catalogue: gettext's own check of every language, the table builder's refusals,
// every message in every language with the source's printf directives, English lines that fit
// where the Japanese ones stand, and no text shown to the player outside the catalogue.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/shell_tools.h"
#include "frame/sjis.h"
#include "host/help_page.h"
#include "text/text.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> catalogues() {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(std::string(REDIZ_SOURCE_DIR) + "/data/text"))
        if (e.path().extension() == ".po") found.push_back(e.path().string());
    return found;
}

TEST(Catalogue, GettextAcceptsEveryLanguage) {
    if (!have_program("msgfmt")) GTEST_FAIL() << "msgfmt (gettext) is not installed: tools/install-deps.sh --dev";
    std::vector<std::string> files = catalogues();
    ASSERT_FALSE(files.empty());
    for (const std::string& po : files) {
        std::string log = fresh_dir("msgfmt") + "/log";
        EXPECT_EQ(run_shell("msgfmt --check --check-format -o /dev/null '" + po + "' > '" + log + "' 2>&1"), 0)
            << po << ":\n" << read_file(log);
    }
}

// The builder's refusals, each shown by a catalogue that differs from a good one in one thing.
TEST(Catalogue, TheTableBuilderRefusesACatalogueThatWouldShowAWrongScreen) {
    const std::string pot =
        u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"\"\n\n"
        u8"msgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"\"\n";
    struct Case {
        const char* what;
        std::string po;
        const char* reason;  // nullptr: accepted
    } cases[] = {
        {"good", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"Saved.              \"\n",
         nullptr},
        {"missing", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n", "SAVED is missing"},
        {"unknown", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"Saved.              \"\n\nmsgctxt \"OTHER\"\nmsgid \"x\"\nmsgstr \"y\"\n",
         "OTHER is not in"},
        {"order", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%s %d\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"Saved.              \"\n",
         "printf directives differ"},
        {"fuzzy", u8"#, fuzzy\nmsgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"Saved.              \"\n",
         "not translated"},
        {"padding", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"Saved.\"\n",
         "padded to 20 cells, translated to 6"},
        {"old msgid", u8"msgctxt \"COUNT\"\nmsgid \"%d 国 %s\"\nmsgstr \"%d %s\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"Saved.              \"\n",
         "msgid differs"},
    };
    for (const Case& c : cases) {
        std::string dir = fresh_dir("text-table");
        write_file(dir + "/rediz.pot", pot);
        write_file(dir + "/en.po", c.po);
        int status = run_shell(std::string("'") + MAKE_TEXT_TABLE_BIN + "' '" + dir + "/rediz.pot' '" + dir +
                               "/en.po' '" + dir + "' 2> '" + dir + "/err'");
        std::string err = read_file(dir + "/err");
        if (!c.reason) {
            EXPECT_EQ(status, 0) << c.what << ": " << err;
            // (The catalogues are UTF-8, as their files are.) Japanese as Shift-JIS bytes ("国" is 0x8D 0x91), the identifiers as an enum.
            EXPECT_NE(read_file(dir + "/text_table.cpp").find("\"%d\\215\\221 %s\""), std::string::npos) << c.what;
            EXPECT_NE(read_file(dir + "/text_ids.h").find("T_SAVED,"), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(status, 1) << c.what;
            EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
        }
    }
}

// The printf directives of a text in order, each as its conversion with its length ("%4d" -> "d").
std::vector<std::string> directives(const char* s) {
    std::vector<std::string> found;
    for (; *s; ++s) {
        if (*s != '%') continue;
        if (*++s == '%') continue;
        while (*s && std::string("-+ #0123456789.").find(*s) != std::string::npos) ++s;
        std::string d;
        while (*s && std::string("hlLqjzt").find(*s) != std::string::npos) d += *s++;
        if (!*s) break;
        found.push_back(d + *s);
    }
    return found;
}

TEST(Catalogue, EveryLanguageHasEveryMessageWithTheSourcesDirectivesInOrder) {
    for (int lang = 1; lang < LANGUAGE_COUNT; ++lang) {
        for (int id = 0; id < TEXT_COUNT; ++id) {
            const char* ja = text_tables[LANG_JA][id];
            const char* other = text_tables[lang][id];
            ASSERT_NE(other, nullptr);
            EXPECT_NE(*other, 0) << language_codes[lang] << " message " << id << " is empty";
            EXPECT_EQ(directives(other), directives(ja)) << language_codes[lang] << " message " << id << ": " << other;
        }
    }
}

// The cells a line of a table's text takes, a directive counted at its width, or at a typical
// value's: a name 16, a number 4. Japanese is Shift-JIS: a double-byte character's two
// bytes take two cells, so the width is the byte count.
int line_width(const std::string& line) {
    int w = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            ++w;
            continue;
        }
        size_t j = i + 1;
        if (j < line.size() && line[j] == '-') ++j;
        int given = 0;
        while (j < line.size() && line[j] >= '0' && line[j] <= '9') given = given * 10 + (line[j++] - '0');
        if (j < line.size() && line[j] == '.')
            while (++j < line.size() && line[j] >= '0' && line[j] <= '9') {
            }
        char conv = j < line.size() ? line[j] : 0;
        int typical = conv == 's' ? 16 : conv == 'c' ? 1 : 4;
        w += given > typical ? given : typical;
        i = j;
    }
    return w;
}

// A line of the text area (Japanese within its 40 columns) stays there in English; a longer
// Japanese line (a full-width prompt, an error screen) has the row's 80 columns.
TEST(Catalogue, EnglishLinesFitWhereTheJapaneseOnesStand) {
    // The help pages' texts are laid out for the page, each language in its own lines
    // (tests/host/help_page_test.cpp holds them to the page's width).
    std::vector<bool> page_text(TEXT_COUNT, false);
    for (int t = 0; t < HELP_TOPIC_COUNT; ++t) page_text[help_topic_text(static_cast<HelpTopic>(t))] = true;
    for (int k = HELP_KEYS_NONE + 1; k < HELP_KEYS_COUNT; ++k) page_text[help_keys_text(static_cast<HelpKeys>(k))] = true;
    std::string wide;
    for (int id = 0; id < TEXT_COUNT; ++id) {
        if (page_text[id]) continue;
        std::istringstream ja(text_tables[LANG_JA][id]), en(text_tables[LANG_EN][id]);
        std::string a, b;
        int lines_ja = 0, lines_en = 0;
        while (std::getline(ja, a)) ++lines_ja;
        while (std::getline(en, b)) ++lines_en;
        EXPECT_EQ(lines_en, lines_ja) << "message " << id << ": " << text_tables[LANG_EN][id];
        ja.clear();
        en.clear();
        ja.str(text_tables[LANG_JA][id]);
        en.str(text_tables[LANG_EN][id]);
        while (std::getline(ja, a) && std::getline(en, b)) {
            int limit = line_width(a) <= 40 ? 40 : 80;
            if (line_width(b) > limit) wide += "  " + b + "\n";
        }
    }
    EXPECT_TRUE(wide.empty()) << "English lines wider than their place:\n" << wide;
}

// A general picker's question stands on one row with the action points it needs after it
// (two digits at most): where the Japanese row fits the text area, the English one does too.
TEST(Catalogue, PickerQuestionsFitWithTheirCost) {
    const TextId asked_with_cost[] = {T_WHO_ORDERS, T_WHO_MOVES, T_WHO_TRAINS,
                                      T_WHO_COMMANDS, T_WHO_ELSE_MARCHES, T_WHO_DEFENDS};
    for (TextId id : asked_with_cost) {
        int widths[LANGUAGE_COUNT];
        for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
            char cost[64];
            std::snprintf(cost, sizeof cost, text_tables[lang][T_PICKER_NEEDS], 80);
            widths[lang] = static_cast<int>(std::string(text_tables[lang][id]).size() + std::strlen(cost));
        }
        if (widths[LANG_JA] <= 40) {
            EXPECT_LE(widths[LANG_EN], 40) << text_tables[LANG_EN][id] << text_tables[LANG_EN][T_PICKER_NEEDS];
        }
    }
}

// The narrow string literals of a C++ source that hold a byte above ASCII, as "line: literal";
// comments and character literals are skipped.
std::vector<std::string> wide_literals(const std::string& text) {
    std::vector<std::string> found;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            ++line;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? text.size() : end + 1;
            for (; i < end; ++i) line += text[i] == '\n';
        } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
            for (++i; i < text.size() && text[i] != '\''; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '"') {
            size_t start = i;
            bool wide = false;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
                else if (static_cast<unsigned char>(text[i]) >= 0x80) wide = true;
            }
            if (wide) found.push_back(std::to_string(line) + ": " + text.substr(start, i - start + 1));
        }
    }
    return found;
}

TEST(Catalogue, TheSourceScanFindsLiteralsAndNotComments) {
    struct Case {
        const char* text;
        size_t found;
    } cases[] = {
        {"con_print(\"セーブしました\");\n", 1},
        {"// \"セーブしました\" is said\n", 0},
        {"/* 城主\n \"武将\" */ int x;\n", 0},
        {"write_at(0, 0, reinterpret_cast<const char*>(u8\"今\"));\n", 1},
        {"char q = '\"'; const char* s = \"ok\"; // 言葉\n", 0},
        {"const char* s = \"a\\\"b城\";\n", 1},
        {"int n = 1'000; const char* s = \"城\";\n", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(wide_literals(c.text).size(), c.found) << c.text;
}

// Every text a program shows comes from the catalogue: a non-ASCII literal in the programs'
// folders is a text left outside it. The built-in country table is data (the scenario file
// replaces it before anything is shown); tools, tests and benchmarks are not the programs.
TEST(Catalogue, NoTextShownToThePlayerStandsOutsideTheCatalogue) {
    const std::string root = REDIZ_SOURCE_DIR;
    const char* folders[] = {"text",     "frame", "files", "tables", "online",  "host",   "ui",
                             "battle",   "commands", "ai", "game", "reports", "editor", "server"};
    std::string outside;
    int scanned = 0;
    for (const char* folder : folders) {
        if (!fs::is_directory(root + "/" + folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root + "/" + folder)) {
            std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::string rel = fs::relative(e.path(), root).generic_string();
            if (rel == "tables/country_table.cpp") continue;
            ++scanned;
            std::ifstream in(e.path(), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const std::string& f : wide_literals(text)) outside += "  " + rel + ":" + f + "\n";
        }
    }
    EXPECT_GT(scanned, 50) << "the sources were not found at " << root;
    EXPECT_TRUE(outside.empty()) << "texts outside data/text/ (add them to rediz.pot and every LANG.po):\n"
                                 << outside;
}

// The web page's words come from the catalogue too (page_text.js, made from it): its script,
// its page and the build's page settings hold no Japanese word (arrows and the like are signs).
TEST(Catalogue, ThePagesWordsStandInTheCatalogueToo) {
    std::string outside;
    for (const char* rel : {"host/web/page.js", "host/web/page.html.in", "cmake/web_site.cmake"}) {
        std::string text = read_file(std::string(REDIZ_SOURCE_DIR) + "/" + rel);
        ASSERT_FALSE(text.empty()) << rel;
        int line = 1;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') ++line;
            uint32_t cp = 0;
            int n = utf8_decode(text.data() + i, static_cast<int>(text.size() - i), &cp);
            if (n > 1) {
                bool japanese = (cp >= 0x3000 && cp <= 0x30ff) || (cp >= 0x4e00 && cp <= 0x9fff) ||
                                (cp >= 0xff00 && cp <= 0xffef);
                if (japanese) {
                    outside += std::string("  ") + rel + ":" + std::to_string(line) + "\n";
                    while (i < text.size() && text[i] != '\n') ++i;
                    ++line;
                    continue;
                }
                i += static_cast<size_t>(n - 1);
            }
        }
    }
    EXPECT_TRUE(outside.empty()) << "Japanese words of the page outside data/text/:\n" << outside;
}

}  // namespace
