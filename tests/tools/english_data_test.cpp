// The English edition's data: the Japanese scenario with only its names replaced, names that
// fit the screens, an overlay whose faults the builder refuses, and pictures that differ
// from the Japanese ones in the title's subtitle alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frame/plane.h"
#include "tables/game_state.h"
#include "tables/scenario_file.h"
#include "tests/tools/tool_run.h"
#include "ui/picture_file.h"

namespace {

const std::string built = DATA_BUILT_DIR;
const std::string built_en = std::string(DATA_BUILT_DIR) + "/en";

// The columns the screens give a name, as the Japanese names use them.
constexpr int COUNTRY_COLUMNS = 10;
constexpr int BUSHO_COLUMNS = 16;

// The name field of one record: where it starts in the file, and the whole record.
struct Field {
    size_t at;
    size_t record;
};

std::vector<Field> name_fields() {
    std::vector<Field> fields;
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        fields.push_back({c * sizeof(Country) + offsetof(Country, name), sizeof(Country)});
    const size_t bushos_at = COUNTRY_COUNT * sizeof(Country);
    for (int i = 0; i < BUSHO_SLOTS; ++i)
        fields.push_back({bushos_at + i * sizeof(Busho) + offsetof(Busho, name), sizeof(Busho)});
    return fields;
}

TEST(EnglishScenario, IsTheJapaneseOneWithOnlyItsNamesReplaced) {
    const std::string ja = read_bytes(built + "/REDIZ.INI");
    const std::string en = read_bytes(built_en + "/REDIZ.INI");
    ASSERT_EQ(ja.size(), 9918u);
    ASSERT_EQ(en.size(), ja.size());
    std::vector<bool> in_name(ja.size(), false);
    std::map<std::string, std::string> japanese_of;  // by the English name
    int k = 0;
    for (const Field& f : name_fields()) {
        const bool country = k++ < COUNTRY_COUNT;
        for (size_t b = 0; b < 20; ++b) in_name[f.at + b] = true;
        const std::string ja_name(ja.c_str() + f.at, strnlen(ja.c_str() + f.at, 20));
        const std::string en_name(en.c_str() + f.at, strnlen(en.c_str() + f.at, 20));
        SCOPED_TRACE("record " + std::to_string(k) + ": " + en_name);
        // A free slot stays nameless; a named record gets a name of its own.
        EXPECT_EQ(en_name.empty(), ja_name.empty());
        if (en_name.empty()) continue;
        EXPECT_LE(static_cast<int>(en_name.size()), country ? COUNTRY_COLUMNS : BUSHO_COLUMNS);
        for (char ch : en_name) {
            EXPECT_TRUE(ch >= 0x20 && ch <= 0x7e) << "byte " << int(ch);
        }
        // The field after the name is clear, as the builder leaves every field.
        for (size_t b = en_name.size(); b < 20; ++b) {
            EXPECT_EQ(en[f.at + b], 0);
        }
        // The battle names a clan by its ruler's family name, up to the first blank.
        if (!country) {
            EXPECT_NE(en_name.find(' '), std::string::npos);
        }
        // Two generals of one Japanese name may share an English one, but no others.
        auto [it, fresh] = japanese_of.emplace(en_name, ja_name);
        EXPECT_TRUE(fresh || it->second == ja_name) << "two names read alike";
    }
    for (size_t i = 0; i < ja.size(); ++i) {
        if (in_name[i]) continue;
        ASSERT_EQ(en[i], ja[i]) << "byte " << i << " outside the names differs";
    }

    // The game's own reader and checks take it, and the battlefields are the Japanese ones.
    static Country cs[COUNTRY_COUNT];
    static Busho bs[BUSHO_SLOTS];
    ASSERT_EQ(read_tables((built_en + "/REDIZ.INI").c_str(), cs, bs), 1);
    char msg[200] = "";
    EXPECT_EQ(check_tables(cs, bs, msg, sizeof msg), 1) << msg;
    EXPECT_EQ(read_bytes(built_en + "/rediz.map"), read_bytes(built + "/rediz.map"));
}

// A fault in the overlay or in the sources it serves, and what the builder says of it.
struct BrokenNames {
    const char* what;
    const char* file;    // the source that is broken, relative to data/
    const char* from;    // a piece of it ...
    const char* to;      // ... replaced by this
    const char* where;   // the file whose line the refusal names: "broken" or a source
    const char* line_of; // the piece of that file whose line is named (in the broken text)
    const char* reason;
};

const BrokenNames broken_names[] = {
    {"general without an English name", "scenario/names_en.txt", u8"織田 信長       = Oda Nobunaga\n",
     "", "scenario/generals.txt", u8"織田 信長", u8"'織田 信長' has no English name"},
    {"country without an English name", "scenario/names_en.txt", u8"尾張          = Owari\n", "",
     "scenario/countries.txt", u8"尾張", u8"'尾張' has no English name"},
    {"general renamed in the scenario", "scenario/generals.txt", u8"森 可成", u8"森 長可",
     "broken", u8"森 長可", u8"'森 長可' has no English name"},
    {"general's name too long", "scenario/names_en.txt", "= Chosokabe M.", "= Chosokabe Motochika",
     "broken", u8"長宗我部 元親", "is 19 columns, more than the 16"},
    {"country's name too long", "scenario/names_en.txt", "= Totomi-S.", "= Totomi-Suruga", "broken",
     u8"遠江駿河", "is 13 columns, more than the 10"},
    {"Japanese name given twice", "scenario/names_en.txt", u8"伊達 輝宗       = Date Terumune",
     u8"伊達 晴宗       = Date Terumune", "broken", "= Date Terumune",
     u8"'伊達 晴宗' is given twice (first on line"},
    {"English name given twice", "scenario/names_en.txt", "= Date Terumune", "= Date Harumune",
     "broken", u8"伊達 輝宗", "is already the English name on line"},
    {"English name not ASCII", "scenario/names_en.txt", "= Hojo Ujiyasu", u8"= Hōjō Ujiyasu",
     "broken", u8"北条 氏康", "is not printable ASCII"},
    {"general without a family name", "scenario/names_en.txt", "= Oda Nobunaga", "= Nobunaga",
     "broken", u8"織田 信長", "needs a blank after the family name"},
    {"line without its English half", "scenario/names_en.txt", u8"= Owari", "", "broken",
     u8"尾張", "expected JAPANESE NAME = ENGLISH NAME"},
};

int line_of(const std::string& text, const std::string& piece) {
    std::string::size_type at = text.find(piece);
    if (at == std::string::npos) return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

TEST(EnglishNames, TheBuilderRefusesAFaultyOverlayNamingFileLineAndReason) {
    const std::string dir = scratch_dir("data-english-names");
    const std::string src = DATA_SOURCE_DIR;
    for (const BrokenNames& c : broken_names) {
        SCOPED_TRACE(c.what);
        const std::string text = replaced(source_text(c.file), c.from, c.to);
        const std::string broken = dir + "/broken.txt";
        write_bytes(broken, text);
        auto pick = [&](const char* rel) { return std::string(c.file) == rel ? broken : src + "/" + rel; };
        ToolResult r = run_tool(BUILD_SCENARIO_BIN,
                                {"--names", pick("scenario/names_en.txt"), pick("scenario/countries.txt"),
                                 pick("scenario/generals.txt"), dir + "/out.ini"});
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
        const bool in_broken = std::string(c.where) == "broken";
        const std::string named = in_broken ? broken : src + "/" + c.where;
        const int line = line_of(in_broken ? text : source_text(c.where), c.line_of);
        ASSERT_GT(line, 0) << "the piece whose line is named is missing";
        const std::string where = named + ":" + std::to_string(line) + ":";
        EXPECT_NE(r.output.find(where), std::string::npos) << "expected " << where << " in " << r.output;
    }
}

// The overlay's one shortening rule (its header): a name wider than its columns keeps its
// first part and gives its last as an initial and a full stop, or as the initials of its
// two characters' readings where the initial alone would make two names alike; the whole
// name stands in the comment after it. A name that fits is written whole.
TEST(EnglishNames, AreShortenedOnlyWhenTooWideAndByTheOneRule) {
    std::istringstream overlay(source_text("scenario/names_en.txt"));
    std::string line;
    int number = 0, shortened = 0;
    while (std::getline(overlay, line)) {
        ++number;
        const std::string::size_type eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        SCOPED_TRACE("names_en.txt:" + std::to_string(number) + ": " + line);
        const std::string::size_type hash = line.find('#');
        auto trimmed = [](std::string t) {
            while (!t.empty() && t.back() == ' ') t.pop_back();
            while (!t.empty() && t.front() == ' ') t.erase(0, 1);
            return t;
        };
        const std::string japanese = trimmed(line.substr(0, eq));
        const std::string english = trimmed(line.substr(eq + 1, hash == std::string::npos ? hash : hash - eq - 1));
        const std::string whole = hash == std::string::npos ? "" : trimmed(line.substr(hash + 1));
        const bool general = japanese.find(' ') != std::string::npos;
        const size_t columns = general ? BUSHO_COLUMNS : COUNTRY_COLUMNS;
        if (whole.empty()) {
            EXPECT_EQ(english.find('.'), std::string::npos) << "shortened without its whole name";
            continue;
        }
        ++shortened;
        EXPECT_GT(whole.size(), columns) << "shortened although the whole name fits";
        const char cut = general ? ' ' : '-';
        const std::string::size_type at = whole.rfind(cut);
        ASSERT_NE(at, std::string::npos);
        const std::string kept = whole.substr(0, at + 1), last = whole.substr(at + 1);
        ASSERT_EQ(english.substr(0, kept.size()), kept) << "the first part is not kept whole";
        const std::string initials = english.substr(kept.size());
        const bool one = initials == last.substr(0, 1) + ".";
        const bool two = general && initials.size() == 4 && initials[0] == last[0] && initials[1] == '.' &&
                         std::isupper(static_cast<unsigned char>(initials[2])) && initials[3] == '.';
        EXPECT_TRUE(one || two) << "'" << initials << "' is not the initial of '" << last << "'";
    }
    EXPECT_GT(shortened, 0) << "no shortened name was found: the comments' form has changed";
}

// The title's subtitle area (picture 16), left, top, right and bottom, the last two
// exclusive; tools/draw_subtitle.py redraws it and nothing else.
constexpr int SUBTITLE[4] = {0, 64, 248, 104};

std::vector<bool> picture_pixels(const std::string& cg2, int n) {
    clear_plane();
    EXPECT_EQ(draw_picture_file(cg2.c_str(), n, 0, 0), 1) << cg2 << " picture " << n;
    std::vector<bool> px(640 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) px[y * 640 + x] = test_pixel(x, y) != 0;
    return px;
}

TEST(EnglishPictures, DifferFromTheJapaneseOnlyInTheTitlesSubtitle) {
    const std::string ja = built + "/rediz.cg2";
    const std::string en = built_en + "/rediz.cg2";
    for (int n = 0; n < 18; ++n) {
        SCOPED_TRACE("picture " + std::to_string(n));
        const std::vector<bool> a = picture_pixels(ja, n), b = picture_pixels(en, n);
        int inside = 0, outside = 0;
        for (int i = 0; i < 640 * 200; ++i) {
            if (a[i] == b[i]) continue;
            const int x = i % 640, y = i / 640;
            const bool in_area = x >= SUBTITLE[0] && y >= SUBTITLE[1] && x < SUBTITLE[2] && y < SUBTITLE[3];
            ++(in_area ? inside : outside);
        }
        EXPECT_EQ(outside, 0);
        if (n == 16) EXPECT_GT(inside, 500) << "the subtitle was not redrawn";
        else EXPECT_EQ(inside, 0);
    }
}

}  // namespace
