// The programs' texts, from the catalogue in data/text/ to a C++ table:
//   make_text_table [--release] TEXT_DIR OUT_DIR
// TEXT_DIR/languages lists the languages, the source language first (see that file).
// TEXT_DIR/rediz.pot holds every text in the source language, Japanese: each message's msgctxt
// is its identifier, its msgid the Japanese text. TEXT_DIR/CODE.po gives the same messages in
// each further language of the list (msgstr). The tool writes OUT_DIR/text_ids.h (the
// identifiers as an enum, the languages) and OUT_DIR/text_table.cpp (one array of texts a
// language; Japanese as Shift-JIS bytes), so a lookup is an array index and nothing is read at
// run time. The web page's own words (identifiers PAGE_...) and the list of languages go to
// OUT_DIR/page_text.js instead, as UTF-8.
//
// It refuses (status 1, "file:line: reason") what would show a wrong screen: a message a
// language has that the source has not, printf directives that differ in kind or order from
// the source's, and a text padded with blanks to the width of what it replaces whose
// translation has another width. A message not translated yet (missing, empty, fuzzy, or
// translated from an older msgid) is shown in Japanese, with a warning, so that a developer
// can build and play while a translation catches up; with --release (the release build) it
// is refused, so that no shipped program shows a Japanese line in another language.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Message {
    std::string id, source, text;
    bool fuzzy = false;
    int line = 0;
};

struct Catalogue {
    std::string path, language;
    std::vector<Message> messages;
};

int refuse(const std::string& path, int line, const std::string& reason) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, reason.c_str());
    return 1;
}

// The text of a quoted .po string, escapes resolved; false when it is not one.
bool unquote(const std::string& s, std::string& out) {
    size_t a = s.find('"'), b = s.rfind('"');
    if (a == std::string::npos || b <= a) return false;
    out.clear();
    for (size_t i = a + 1; i < b; ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= b) return false;
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: return false;
        }
    }
    return true;
}

// Reads the subset of the .po format the catalogue uses: comments, the "fuzzy" flag,
// msgctxt, msgid, msgstr and continued strings. The header (empty msgid) is skipped.
bool read_po(const std::string& path, Catalogue& out) {
    std::ifstream in(path);
    if (!in) return refuse(path, 0, "cannot be read") == 0;
    out.path = path;
    Message m;
    std::string* field = nullptr;
    bool fuzzy = false;
    auto finish = [&] {
        if (!m.source.empty() || !m.id.empty()) out.messages.push_back(m);
        m = Message();
        field = nullptr;
    };
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string value;
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) fuzzy = true;
            continue;
        }
        if (line.rfind("msgctxt ", 0) == 0) {
            finish();
            m.line = n;
            m.fuzzy = fuzzy;
            fuzzy = false;
            field = &m.id;
        } else if (line.rfind("msgid ", 0) == 0) {
            if (m.line == 0 || field == &m.text) {  // no msgctxt before: the header, or a fault
                finish();
                m.line = n;
                m.fuzzy = fuzzy;
                fuzzy = false;
            }
            field = &m.source;
        } else if (line.rfind("msgstr ", 0) == 0) {
            field = &m.text;
        } else if (line[0] != '"' || !field) {
            return refuse(path, n, "not a line of a .po file") == 0;
        }
        if (!unquote(line, value)) return refuse(path, n, "a string that is not quoted") == 0;
        *field += value;
    }
    finish();
    std::vector<Message> kept;
    for (Message& k : out.messages) {
        if (k.id.empty() && k.source.empty()) continue;  // header
        if (k.id.empty()) return refuse(path, k.line, "a message without msgctxt (its identifier)") == 0;
        kept.push_back(k);
    }
    out.messages = kept;
    size_t slash = path.find_last_of('/');
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    out.language = base.substr(0, base.find('.'));
    return true;
}

struct LanguageLine {
    std::string code, names, name;
    bool for_others = false;
};

bool code_ok(const std::string& code) {
    if (code.size() < 2 || code.size() > 3) return false;
    for (char c : code)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// The list of languages: "code others names title name", # comments and blank lines between.
bool read_languages(const std::string& path, std::vector<LanguageLine>& out) {
    std::ifstream in(path);
    if (!in) return refuse(path, 0, "cannot be read") == 0;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        LanguageLine l;
        std::string others, title;
        fields >> l.code >> others >> l.names >> title;
        std::getline(fields >> std::ws, l.name);
        if (!code_ok(l.code)) return refuse(path, n, "'" + l.code + "' is not a language code (two or three of a-z)") == 0;
        if ((others != "yes" && others != "-") || l.names.empty() || title.empty() || l.name.empty())
            return refuse(path, n, "not a line of code, others (yes or -), names, title and name") == 0;
        l.for_others = others == "yes";
        for (const LanguageLine& o : out)
            if (o.code == l.code) return refuse(path, n, l.code + " twice") == 0;
            else if (o.for_others && l.for_others) return refuse(path, n, "a second language for the others") == 0;
        out.push_back(l);
    }
    if (out.empty()) return refuse(path, 0, "no language") == 0;
    return true;
}

// The printf directives of a text, in order, each as its flags and conversion ("%4d" -> "d").
std::vector<std::string> directives(const std::string& s) {
    std::vector<std::string> found;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        size_t j = i + 1;
        if (j < s.size() && s[j] == '%') {
            i = j;
            continue;
        }
        while (j < s.size() && std::string("-+ #0123456789.").find(s[j]) != std::string::npos) ++j;
        std::string length;
        while (j < s.size() && std::string("hlLqjzt").find(s[j]) != std::string::npos) length += s[j++];
        if (j < s.size()) found.push_back(length + s[j]);
        i = j;
    }
    return found;
}

// The width on the screen of a UTF-8 text of the catalogue: a character of two bytes or more
// takes two cells (every one the texts use is a double-byte Shift-JIS character). Of a text
// of several lines, the last line's, which the padding is on.
int width_of(const std::string& s) {
    int w = 0;
    for (size_t i = s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) ++w;
        else if (c >= 0xc0) w += 2;
    }
    return w;
}

// Padding: the blanks (ASCII or full-width) a text ends with, which clear what it replaces.
bool padded(const std::string& s) {
    static const std::string wide_blank = "\xe3\x80\x80";
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "  ") == 0) return true;
    return s.size() >= wide_blank.size() && s.compare(s.size() - wide_blank.size(), wide_blank.size(), wide_blank) == 0;
}

bool to_sjis(iconv_t cd, const std::string& utf8, std::string& out) {
    out.assign(utf8.size() * 2 + 4, '\0');
    char* ip = const_cast<char*>(utf8.data());
    size_t il = utf8.size(), ol = out.size();
    char* op = out.data();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return false;
    out.resize(out.size() - ol);
    return true;
}

// A C string literal of bytes: printable ASCII as it is, everything else in octal escapes
// (three digits, so a following digit is never taken into the escape).
std::string literal(const std::string& bytes) {
    std::string s = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            s += static_cast<char>(c);
        } else {
            char e[8];
            std::snprintf(e, sizeof e, "\\%03o", c);
            s += e;
        }
    }
    return s + "\"";
}

bool identifier_ok(const std::string& id) {
    if (id.empty() || !(id[0] >= 'A' && id[0] <= 'Z')) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// The web page's own words (PAGE_...) go to the page's script, not to the programs.
bool page_text(const std::string& id) { return id.rfind("PAGE_", 0) == 0; }

// A JavaScript string of UTF-8 text.
std::string js_string(const std::string& text) {
    std::string s = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\') s += '\\';
        if (c == '\n') s += "\\n";
        else s += c;
    }
    return s + "'";
}

bool write_if_changed(const std::string& path, const std::string& text) {
    std::ifstream old(path, std::ios::binary);
    if (old) {
        std::stringstream s;
        s << old.rdbuf();
        if (s.str() == text) return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    bool release = argc > 1 && std::string(argv[1]) == "--release";
    if (argc != 3 + (release ? 1 : 0)) {
        std::fprintf(stderr, "usage: make_text_table [--release] TEXT_DIR OUT_DIR\n");
        return 2;
    }
    const std::string text_dir = argv[argc - 2], out_dir = argv[argc - 1];
    std::vector<LanguageLine> list;
    if (!read_languages(text_dir + "/languages", list)) return 1;
    Catalogue source;
    if (!read_po(text_dir + "/rediz.pot", source)) return 1;
    source.language = list[0].code;
    std::map<std::string, size_t> index;
    for (size_t i = 0; i < source.messages.size(); ++i) {
        const Message& m = source.messages[i];
        if (!identifier_ok(m.id))
            return refuse(source.path, m.line, "identifier '" + m.id + "' is not of A-Z, 0-9 and _");
        if (!index.emplace(m.id, i).second) return refuse(source.path, m.line, "identifier " + m.id + " twice");
        if (m.source.empty()) return refuse(source.path, m.line, m.id + ": an empty text");
    }
    std::vector<Catalogue> languages;
    std::vector<int> untranslated;
    for (size_t l = 1; l < list.size(); ++l) {
        Catalogue c;
        if (!read_po(text_dir + "/" + list[l].code + ".po", c)) return 1;
        std::vector<std::string> texts(source.messages.size());
        std::vector<bool> seen(source.messages.size());
        int missing = 0;
        // Not translated yet: refused for a release, else the source's text and a warning.
        auto not_translated = [&](size_t i, int line, const std::string& why) {
            if (release) return false;
            std::fprintf(stderr, "%s:%d: warning: %s: %s, shown in %s\n", c.path.c_str(), line,
                         source.messages[i].id.c_str(), why.c_str(), source.language.c_str());
            texts[i] = source.messages[i].source;
            ++missing;
            return true;
        };
        for (const Message& m : c.messages) {
            auto it = index.find(m.id);
            if (it == index.end()) return refuse(c.path, m.line, m.id + " is not in " + source.path);
            const Message& s = source.messages[it->second];
            if (seen[it->second]) return refuse(c.path, m.line, m.id + " twice");
            seen[it->second] = true;
            if (m.source != s.source) {
                const std::string why = "its msgid differs from " + source.path + "'s (merge it)";
                if (not_translated(it->second, m.line, why)) continue;
                return refuse(c.path, m.line, m.id + ": " + why);
            }
            if (m.fuzzy || m.text.empty()) {
                if (not_translated(it->second, m.line, "not translated (empty or fuzzy)")) continue;
                return refuse(c.path, m.line, m.id + ": not translated (empty or fuzzy)");
            }
            if (directives(m.text) != directives(s.source))
                return refuse(c.path, m.line, m.id + ": printf directives differ from the source's");
            if (padded(s.source) && width_of(m.text) != width_of(s.source))
                return refuse(c.path, m.line,
                              m.id + ": padded to " + std::to_string(width_of(s.source)) + " cells, translated to " +
                                  std::to_string(width_of(m.text)));
            texts[it->second] = m.text;
        }
        for (size_t i = 0; i < seen.size(); ++i)
            if (!seen[i] && !not_translated(i, 0, "missing")) return refuse(c.path, 0, source.messages[i].id + " is missing");
        c.messages.clear();
        for (size_t i = 0; i < texts.size(); ++i) c.messages.push_back({source.messages[i].id, "", texts[i]});
        c.language = list[l].code;
        languages.push_back(c);
        untranslated.push_back(missing);
    }
    auto upper = [](const std::string& code) {
        std::string u;
        for (char ch : code) u += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        return u;
    };
    size_t for_others = 0;
    std::string codes;
    for (size_t l = 0; l < list.size(); ++l) {
        if (list[l].for_others) for_others = l;
        codes += (l ? "|" : "") + list[l].code;
    }
    // The usage text's "--lang=" line: the codes, then the blanks to the column of its help.
    const int help_column = 30;
    const int used = 2 + 7 + static_cast<int>(codes.size());
    const std::string pad = used < help_column ? std::string(help_column - used, ' ') : "\\n" + std::string(help_column, ' ');

    std::string h =
        "// Made by make_text_table from the catalogue in data/text/: do not edit.\n#pragma once\n#include "
        "<cstdint>\n\nenum TextId : uint16_t {\n";
    for (const Message& m : source.messages)
        if (!page_text(m.id)) h += "    T_" + m.id + ",\n";
    h += "    TEXT_COUNT\n};\n\n// The languages of data/text/languages, the source language first.\nenum Language : uint8_t {\n";
    for (const LanguageLine& l : list) h += "    LANG_" + upper(l.code) + ",\n";
    h += "    LANGUAGE_COUNT\n};\n\n";
    h += "// The source language: rediz.pot's, whose data stands at the top of the data folder.\n";
    h += "constexpr Language SOURCE_LANGUAGE = LANG_" + upper(list[0].code) + ";\n";
    h += "// The language of a session that asks for one the programs do not have.\n";
    h += "constexpr Language LANGUAGE_FOR_OTHERS = LANG_" + upper(list[for_others].code) + ";\n\n";
    h += "// For the usage text: the codes (\"ja|en\"), the blanks after \"  --lang=\" and them to its\n"
         "// help's column, the source language's code.\n";
    h += "#define LANGUAGE_CODES_USAGE \"" + codes + "\"\n";
    h += "#define LANGUAGE_CODES_PAD \"" + pad + "\"\n";
    h += "#define SOURCE_LANGUAGE_CODE \"" + list[0].code + "\"\n";

    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return refuse(argv[0], 0, "no UTF-8 to CP932 converter");
    std::string t = "// Made by make_text_table from the catalogue in data/text/: do not edit.\n#include \"text/text.h\"\n\n";
    t += "const char* const language_codes[LANGUAGE_COUNT] = {";
    for (size_t l = 0; l < list.size(); ++l) t += (l ? ", \"" : "\"") + list[l].code + "\"";
    t += "};\n\nconst int untranslated_texts[LANGUAGE_COUNT] = {0";
    for (int n : untranslated) t += ", " + std::to_string(n);
    t += "};\n\nconst char* const text_tables[LANGUAGE_COUNT][TEXT_COUNT] = {\n    {\n";
    for (const Message& m : source.messages) {
        if (page_text(m.id)) continue;
        std::string bytes;
        if (!to_sjis(cd, m.source, bytes)) return refuse(source.path, m.line, m.id + ": a character without a Shift-JIS form");
        t += "        " + literal(bytes) + ",\n";
    }
    t += "    },\n";
    for (const Catalogue& c : languages) {
        t += "    {\n";
        for (const Message& m : c.messages) {
            if (page_text(m.id)) continue;
            std::string bytes;
            if (!to_sjis(cd, m.text, bytes)) return refuse(c.path, 0, m.id + ": a character without a Shift-JIS form");
            t += "        " + literal(bytes) + ",\n";
        }
        t += "    },\n";
    }
    t += "};\n";
    iconv_close(cd);
    std::string js = "// Made by make_text_table from the catalogue in data/text/: do not edit.\n"
                     "// The languages, the source language first, each with its name in itself, and the one\n"
                     "// a browser gets that asks for none of them.\nconst PAGE_LANGUAGES = [";
    for (size_t l = 0; l < list.size(); ++l)
        js += std::string(l ? ", " : "") + "{ code: " + js_string(list[l].code) + ", name: " + js_string(list[l].name) + " }";
    js += "];\nconst PAGE_LANGUAGE_FOR_OTHERS = " + js_string(list[for_others].code) + ";\n";
    js += "// The web page's words in each language, by identifier.\nconst PAGE_TEXTS = {\n  " + source.language + ": {\n";
    for (const Message& m : source.messages)
        if (page_text(m.id)) js += "    " + m.id.substr(5) + ": " + js_string(m.source) + ",\n";
    js += "  },\n";
    for (const Catalogue& c : languages) {
        js += "  " + c.language + ": {\n";
        for (const Message& m : c.messages)
            if (page_text(m.id)) js += "    " + m.id.substr(5) + ": " + js_string(m.text) + ",\n";
        js += "  },\n";
    }
    js += "};\n";
    if (!write_if_changed(out_dir + "/text_ids.h", h) || !write_if_changed(out_dir + "/text_table.cpp", t) ||
        !write_if_changed(out_dir + "/page_text.js", js))
        return refuse(out_dir, 0, "cannot be written");
    return 0;
}
