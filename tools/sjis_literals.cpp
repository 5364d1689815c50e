// Copies a UTF-8 C++ source, writing every non-ASCII character of its narrow string and
// character literals as octal escapes of its Shift-JIS (CP932) bytes, so that a compiler
// without an execution character set option builds the same program text as GCC's
// -fexec-charset=CP932. The bytes come from iconv's "CP932", the converter GCC itself uses.
//
//   sjis_literals SOURCE OUTPUT
//
// Escapes are always three octal digits: an octal escape ends there, so a following digit
// stays a character of its own (a hex escape would swallow it), and character literals,
// which cannot be split, take them too. u8, u, U and L literals, comments, and the lines of
// #include, #error, #warning and #line are copied as they are. A character with no CP932
// form, and a narrow raw string holding non-ASCII text (it has no escapes), are refused with
// the source's file and line. The copy starts with #line 1 naming the source, so that
// diagnostics, debug information and __FILE__ name the original.
#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* source_path = "";
std::string text;  // the whole source
std::string out;
size_t pos = 0;
int line = 1;
bool failed = false;
iconv_t to_cp932 = reinterpret_cast<iconv_t>(-1);

void refuse(int at_line, const char* why) {
    std::fprintf(stderr, "%s:%d: error: %s\n", source_path, at_line, why);
    failed = true;
}

bool is_ident_char(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }
bool is_ident_start(unsigned char c) { return std::isalpha(c) || c == '_' || c == '$' || c >= 0x80; }
unsigned char at(size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; }

// Copies text[pos, end) and counts its lines.
void copy_to(size_t end) {
    for (size_t i = pos; i < end; ++i)
        if (text[i] == '\n') ++line;
    out.append(text, pos, end - pos);
    pos = end;
}

void put_octal(unsigned char b) {
    char esc[5];
    std::snprintf(esc, sizeof esc, "\\%03o", b);
    out += esc;
}

// Writes the CP932 bytes of one UTF-8 character as escapes; false when it has none.
bool put_cp932(const char* utf8, size_t len) {
    char in_buf[8], out_buf[8];
    std::memcpy(in_buf, utf8, len);
    char* in_p = in_buf;
    char* out_p = out_buf;
    size_t in_left = len, out_left = sizeof out_buf;
    iconv(to_cp932, nullptr, nullptr, nullptr, nullptr);
    if (iconv(to_cp932, &in_p, &in_left, &out_p, &out_left) == static_cast<size_t>(-1) || in_left) return false;
    for (char* p = out_buf; p < out_p; ++p) put_octal(static_cast<unsigned char>(*p));
    return true;
}

// Length of the UTF-8 sequence at i, or 0 when it is not well formed.
size_t utf8_length(size_t i) {
    unsigned char c = at(i);
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    if (c >= 0xF5) n = 0;
    for (size_t k = 1; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

void encode_utf8(unsigned long cp, std::string* s) {
    if (cp < 0x80) {
        *s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        *s += static_cast<char>(0xC0 | (cp >> 6));
        *s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *s += static_cast<char>(0xE0 | (cp >> 12));
        *s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *s += static_cast<char>(0xF0 | (cp >> 18));
        *s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void refuse_character(int at_line, const std::string& utf8) {
    char why[160];
    std::snprintf(why, sizeof why, "'%s' has no Shift-JIS (CP932) form", utf8.c_str());
    refuse(at_line, why);
}

// A narrow literal from its opening quote: non-ASCII characters and universal character
// names become escapes of their CP932 bytes; everything else is copied.
void narrow_literal(char quote, bool convert) {
    out += text[pos++];
    while (pos < text.size() && text[pos] != quote && text[pos] != '\n') {
        unsigned char c = at(pos);
        if (c == '\\') {
            unsigned char e = at(pos + 1);
            size_t digits = e == 'u' ? 4 : e == 'U' ? 8 : 0;
            bool ucn = digits && convert;
            for (size_t k = 0; ucn && k < digits; ++k) ucn = std::isxdigit(at(pos + 2 + k));
            if (ucn) {
                unsigned long cp = std::stoul(text.substr(pos + 2, digits), nullptr, 16);
                if (cp >= 0x80) {
                    std::string utf8;
                    encode_utf8(cp, &utf8);
                    if (!put_cp932(utf8.data(), utf8.size())) refuse_character(line, utf8);
                    pos += 2 + digits;
                    continue;
                }
            }
            copy_to(pos + 2);  // the escape's second character cannot end the literal
            continue;
        }
        if (c < 0x80 || !convert) {
            copy_to(pos + 1);
            continue;
        }
        size_t n = utf8_length(pos);
        if (n == 0) {
            refuse(line, "the text is not UTF-8");
            copy_to(pos + 1);
            continue;
        }
        if (!put_cp932(text.data() + pos, n)) refuse_character(line, text.substr(pos, n));
        pos += n;
    }
    // An apostrophe that opens no literal (in an #error text or a disabled block) is the
    // compiler's to judge: the line is copied on as it is.
    if (at(pos) == static_cast<unsigned char>(quote)) out += text[pos++];
}

// A raw string from its opening quote, copied whole; a narrow one with non-ASCII text is
// refused, as it cannot hold escapes.
void raw_string(bool narrow) {
    int start_line = line;
    size_t open = text.find('(', pos);
    if (open == std::string::npos) {
        refuse(line, "a raw string has no opening parenthesis");
        copy_to(text.size());
        return;
    }
    std::string closing = ")" + text.substr(pos + 1, open - pos - 1) + "\"";
    size_t close = text.find(closing, open);
    size_t end = close == std::string::npos ? text.size() : close + closing.size();
    if (close == std::string::npos) refuse(start_line, "a raw string does not end");
    if (narrow)
        for (size_t i = open; i < end; ++i)
            if (at(i) >= 0x80) {
                refuse(start_line, "a narrow raw string holds non-ASCII text; write it as an ordinary literal");
                break;
            }
    copy_to(end);
}

// Directives whose text is not program text: their literals are copied as they are.
bool verbatim_directive(const std::string& name) {
    return name == "include" || name == "include_next" || name == "import" || name == "error" ||
           name == "warning" || name == "line";
}

void convert() {
    bool line_start = true;  // only blanks so far on this line
    bool verbatim = false;   // inside a directive whose literals are left alone
    while (pos < text.size()) {
        unsigned char c = at(pos);
        if (c == '\n') {
            copy_to(pos + 1);
            line_start = true;
            verbatim = false;
            continue;
        }
        if (c == '\\' && (at(pos + 1) == '\n' || (at(pos + 1) == '\r' && at(pos + 2) == '\n'))) {
            copy_to(pos + (at(pos + 1) == '\n' ? 2 : 3));  // a spliced line goes on
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            copy_to(pos + 1);
            continue;
        }
        if (c == '/' && at(pos + 1) == '/') {
            size_t end = pos;
            while (end < text.size() && !(text[end] == '\n' && (end == 0 || text[end - 1] != '\\'))) ++end;
            copy_to(end);
            continue;
        }
        if (c == '/' && at(pos + 1) == '*') {
            size_t end = text.find("*/", pos + 2);
            copy_to(end == std::string::npos ? text.size() : end + 2);
            continue;
        }
        bool was_line_start = line_start;
        line_start = false;
        if (c == '#' && was_line_start) {
            size_t i = pos + 1;
            while (at(i) == ' ' || at(i) == '\t') ++i;
            size_t name_end = i;
            while (is_ident_char(at(name_end))) ++name_end;
            verbatim = verbatim_directive(text.substr(i, name_end - i));
            copy_to(name_end);
            continue;
        }
        if (std::isdigit(c) || (c == '.' && std::isdigit(at(pos + 1)))) {
            // A preprocessing number, with its digit separators and suffixes.
            size_t i = pos + 1;
            for (;;) {
                unsigned char d = at(i);
                if ((d == '+' || d == '-') && std::strchr("eEpP", at(i - 1))) ++i;
                else if (d == '\'' && is_ident_char(at(i + 1)) && at(i + 1) < 0x80) i += 2;
                else if (std::isalnum(d) || d == '_' || d == '.') ++i;
                else break;
            }
            copy_to(i);
            continue;
        }
        if (is_ident_start(c)) {
            size_t i = pos;
            while (is_ident_char(at(i))) ++i;
            std::string word = text.substr(pos, i - pos);
            unsigned char next = at(i);
            bool prefix = word == "u8" || word == "u" || word == "U" || word == "L";
            bool raw_prefix = word == "u8R" || word == "uR" || word == "UR" || word == "LR";
            copy_to(i);
            if (next == '"' && word == "R") raw_string(!verbatim);
            else if (next == '"' && raw_prefix) raw_string(false);
            else if ((next == '"' || next == '\'') && prefix) narrow_literal(static_cast<char>(next), false);
            continue;  // any other word before a quote is a word of its own (a suffix, a macro)
        }
        if (c == '"' || c == '\'') {
            narrow_literal(static_cast<char>(c), !verbatim);
            continue;
        }
        copy_to(pos + 1);
    }
}

bool read_source(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE OUTPUT\n", argv[0]);
        return 2;
    }
    source_path = argv[1];
    if (!read_source(source_path)) {
        std::fprintf(stderr, "%s: cannot read it: %s\n", source_path, std::strerror(errno));
        return 1;
    }
    to_cp932 = iconv_open("CP932", "UTF-8");
    if (to_cp932 == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "this system's iconv has no CP932\n");
        return 1;
    }
    out = "#line 1 \"";
    for (const char* p = source_path; *p; ++p) {
        if (*p == '\\' || *p == '"') out += '\\';
        out += *p;
    }
    out += "\"\n";
    convert();
    iconv_close(to_cp932);
    if (failed) return 1;
    // Written beside and renamed, so that a build never compiles half a copy.
    std::string temp = std::string(argv[2]) + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "%s: cannot write it: %s\n", temp.c_str(), std::strerror(errno));
        return 1;
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "%s: cannot write it: %s\n", argv[2], std::strerror(errno));
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
