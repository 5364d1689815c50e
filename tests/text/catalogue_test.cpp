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

// A catalogue folder as the table builder reads it: the list of languages, rediz.pot and a
// CODE.po a further language. Returns the builder's status; its messages go to dir/err.
int build_table(const std::string& dir, const std::string& languages, const std::string& pot,
                const std::vector<std::pair<std::string, std::string>>& po, bool release) {
    write_file(dir + "/languages", languages);
    write_file(dir + "/rediz.pot", pot);
    for (const auto& [code, text] : po) write_file(dir + "/" + code + ".po", text);
    return run_shell(std::string("'") + MAKE_TEXT_TABLE_BIN + "' " + (release ? "--release '" : "'") + dir + "' '" + dir +
                     "' 2> '" + dir + "/err'");
}

const char* const two_languages = "# code others names title name\nja - - title.pbm \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n"
                                  "en yes en title_en.pbm English\n";

// The builder's refusals, each shown by a catalogue that differs from a good one in one thing.
// A message not translated yet is refused only for a release; a developer's build shows it in
// Japanese and says so.
TEST(Catalogue, TheTableBuilderRefusesACatalogueThatWouldShowAWrongScreen) {
    const std::string pot =
        u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"\"\n\n"
        u8"msgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"\"\n";
    struct Case {
        const char* what;
        std::string po;
        const char* reason;  // nullptr: accepted
        bool shown_in_japanese;  // a developer's build takes it, SAVED (or COUNT) in Japanese
    } cases[] = {
        {"good", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"Saved.              \"\n",
         nullptr, false},
        {"missing", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n", "SAVED is missing", true},
        {"unknown", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"Saved.              \"\n\nmsgctxt \"OTHER\"\nmsgid \"x\"\nmsgstr \"y\"\n",
         "OTHER is not in", false},
        {"order", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%s %d\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"Saved.              \"\n",
         "printf directives differ", false},
        {"fuzzy", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n\n#, fuzzy\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"Saved.              \"\n",
         "not translated", true},
        {"empty", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"\"\n",
         "not translated", true},
        {"padding", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。    \"\nmsgstr \"Saved.\"\n",
         "padded to 20 cells, translated to 6", false},
        {"old msgid", u8"msgctxt \"COUNT\"\nmsgid \"%d国 %s\"\nmsgstr \"%d %s\"\n\nmsgctxt \"SAVED\"\nmsgid \"セーブしました。\"\nmsgstr \"Saved.\"\n",
         "msgid differs", true},
    };
    // "セーブしました。    " as Shift-JIS bytes, as the table holds it.
    const std::string saved_ja = "\"\\203Z\\201[\\203u\\202\\265\\202\\334\\202\\265\\202\\275\\201B    \"";
    for (const Case& c : cases) {
        for (bool release : {true, false}) {
            std::string dir = fresh_dir("text-table");
            int status = build_table(dir, two_languages, pot, {{"en", c.po}}, release);
            std::string err = read_file(dir + "/err");
            const std::string where = std::string(c.what) + (release ? " (release)" : " (developer)");
            if (!c.reason || (!release && c.shown_in_japanese)) {
                ASSERT_EQ(status, 0) << where << ": " << err;
                // (The catalogues are UTF-8, as their files are.) Japanese as Shift-JIS bytes ("国" is 0x8D 0x91), the identifiers as an enum.
                const std::string table = read_file(dir + "/text_table.cpp");
                EXPECT_NE(table.find("\"%d\\215\\221 %s\""), std::string::npos) << where;
                EXPECT_NE(read_file(dir + "/text_ids.h").find("T_SAVED,"), std::string::npos) << where;
                // The English table holds SAVED in Japanese too, counted, and the builder said so.
                const std::string english = table.substr(table.find("    },\n"));
                EXPECT_EQ(english.find(saved_ja) != std::string::npos, c.shown_in_japanese) << where << "\n" << table;
                EXPECT_NE(table.find(c.shown_in_japanese ? "untranslated_texts[LANGUAGE_COUNT] = {0, 1}"
                                                         : "untranslated_texts[LANGUAGE_COUNT] = {0, 0}"),
                          std::string::npos)
                    << where;
                EXPECT_EQ(err.find("warning: SAVED") != std::string::npos, c.shown_in_japanese) << where << ": " << err;
            } else {
                EXPECT_EQ(status, 1) << where;
                EXPECT_NE(err.find(c.reason), std::string::npos) << where << ": " << err;
            }
        }
    }
}

// A language is its line in the list and its catalogue: a third one, made up here, gets its
// identifier, its code in the usage text and the page's list, and its own texts; the line
// marked for the others decides what a session of an unknown language gets.
TEST(Catalogue, AThirdLanguageIsItsLineAndItsCatalogue) {
    const std::string pot = u8"msgctxt \"SAVED\"\nmsgid \"セーブしました。\"\nmsgstr \"\"\n\n"
                            u8"msgctxt \"PAGE_FULL_SCREEN\"\nmsgid \"全画面\"\nmsgstr \"\"\n";
    auto po = [](const char* saved, const char* page) {
        return std::string("msgctxt \"SAVED\"\nmsgid \"") + u8"セーブしました。" + "\"\nmsgstr \"" + saved +
               "\"\n\nmsgctxt \"PAGE_FULL_SCREEN\"\nmsgid \"" + u8"全画面" + "\"\nmsgstr \"" + page + "\"\n";
    };
    std::string dir = fresh_dir("text-table");
    const std::string three = std::string(two_languages) + "# a made-up language, with the English names and title\n"
                              "xx      -       en     title_en.pbm  Xxish words\n";
    ASSERT_EQ(build_table(dir, three, pot, {{"en", po("Saved.", "Full screen")}, {"xx", po("Xaved.", "Xull")}}, true), 0)
        << read_file(dir + "/err");
    const std::string ids = read_file(dir + "/text_ids.h"), table = read_file(dir + "/text_table.cpp"),
                      page = read_file(dir + "/page_text.js");
    for (const char* want : {"LANG_JA,\n    LANG_EN,\n    LANG_XX,\n    LANGUAGE_COUNT", "SOURCE_LANGUAGE = LANG_JA;",
                             "LANGUAGE_FOR_OTHERS = LANG_EN;", "LANGUAGE_CODES_USAGE \"ja|en|xx\"",
                             "LANGUAGE_CODES_PAD \"             \""})
        EXPECT_NE(ids.find(want), std::string::npos) << want << " in\n" << ids;
    EXPECT_NE(table.find("{\"ja\", \"en\", \"xx\"}"), std::string::npos) << table;
    EXPECT_NE(table.find("\"Xaved.\""), std::string::npos) << table;
    EXPECT_NE(page.find("{ code: 'xx', name: 'Xxish words' }"), std::string::npos) << page;
    EXPECT_NE(page.find("xx: {\n    FULL_SCREEN: 'Xull',"), std::string::npos) << page;
    EXPECT_NE(page.find("PAGE_LANGUAGE_FOR_OTHERS = 'en';"), std::string::npos) << page;

    // A list that no program could be built from is refused with its line.
    struct Bad {
        const char* line;
        const char* reason;
    } bad[] = {
        {"xx - en title_en.pbm\n", "languages:4: not a line of"},
        {"X1 - en title_en.pbm Xx\n", "languages:4: 'X1' is not a language code"},
        {"en - en title_en.pbm Again\n", "languages:4: en twice"},
        {"xx yes en title_en.pbm Xx\n", "languages:4: a second language for the others"},
    };
    for (const Bad& b : bad) {
        std::string d = fresh_dir("text-table");
        EXPECT_EQ(build_table(d, std::string(two_languages) + b.line, pot, {{"en", po("Saved.", "Full screen")}}, true), 1)
            << b.line;
        EXPECT_NE(read_file(d + "/err").find(b.reason), std::string::npos) << b.line << read_file(d + "/err");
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

// A line of the text area (Japanese within its 40 columns) stays there in every other
// language; a longer Japanese line (a full-width prompt, an error screen) has the row's 80
// columns.
TEST(Catalogue, TranslatedLinesFitWhereTheJapaneseOnesStand) {
    // The help pages' texts are laid out for the page, each language in its own lines
    // (tests/host/help_page_test.cpp holds them to the page's width).
    std::vector<bool> page_text(TEXT_COUNT, false);
    for (int t = 0; t < HELP_TOPIC_COUNT; ++t) page_text[help_topic_text(static_cast<HelpTopic>(t))] = true;
    for (int k = HELP_KEYS_NONE + 1; k < HELP_KEYS_COUNT; ++k) page_text[help_keys_text(static_cast<HelpKeys>(k))] = true;
    for (int lang = 0; lang < LANGUAGE_COUNT; ++lang) {
        if (lang == SOURCE_LANGUAGE) continue;
        std::string wide;
        for (int id = 0; id < TEXT_COUNT; ++id) {
            if (page_text[id]) continue;
            const char* other = text_tables[lang][id];
            std::istringstream ja(text_tables[SOURCE_LANGUAGE][id]), translated(other);
            std::string a, b;
            int lines_ja = 0, lines_other = 0;
            while (std::getline(ja, a)) ++lines_ja;
            while (std::getline(translated, b)) ++lines_other;
            EXPECT_EQ(lines_other, lines_ja) << language_codes[lang] << " message " << id << ": " << other;
            ja.clear();
            translated.clear();
            ja.str(text_tables[SOURCE_LANGUAGE][id]);
            translated.str(other);
            while (std::getline(ja, a) && std::getline(translated, b)) {
                int limit = line_width(a) <= 40 ? 40 : 80;
                if (line_width(b) > limit) wide += "  " + b + "\n";
            }
        }
        EXPECT_TRUE(wide.empty()) << language_codes[lang] << " lines wider than their place:\n" << wide;
    }
}

// A general picker's question stands on one row with the action points it needs after it
// (two digits at most): where the Japanese row fits the text area, every translation's does too.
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
        if (widths[SOURCE_LANGUAGE] > 40) continue;
        for (int lang = 0; lang < LANGUAGE_COUNT; ++lang)
            EXPECT_LE(widths[lang], 40) << text_tables[lang][id] << text_tables[lang][T_PICKER_NEEDS];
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
