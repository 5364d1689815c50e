/*
 * Checks XML text in one forward pass and collects its elements as it goes. check_xml first runs
 * the whole text through valid_utf8, then hands it to a recursive-descent Parser whose methods
 * share one cursor, i, and one error string. Each parsing step either moves the cursor past what
 * it accepted or returns false through fail, and its callers pass that false straight up, so
 * parsing ends at the first error. Elements are appended as their start tags finish, which gives
 * document order.
 */
#include "tests/reports/xml_check.h"

#include <cctype>
#include <cstring>

namespace {

bool valid_utf8(const std::string& s, size_t* bad) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow: 0xE5 >> 4 is 14, so
        // two more; a stray continuation byte such as 0x80 matches no pattern and gives -1.
        int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // 0xC0 and 0xC1 could only start overlong forms of ASCII. The last test catches a sequence
        // cut off by the end of the text; adding one when more is 0 keeps it from rejecting a
        // final ASCII byte.
        if (more < 0 || (more == 1 && c < 0xC2) || i + static_cast<size_t>(more) >= s.size() + (more == 0)) {
            *bad = i;
            return false;
        }
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) {
                *bad = i;
                return false;
            }
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

bool name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

struct Parser {
    // Held by reference, so the text must outlive the parser.
    const std::string& s;
    size_t i = 0;
    std::string error;

    // Keeps the first message only, with the cursor's position at that moment, and returns false
    // so that a caller can fail and return in one statement.
    bool fail(const std::string& what) {
        if (error.empty()) error = what + " at byte " + std::to_string(i);
        return false;
    }
    void spaces() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    }
    bool starts(const char* t) const { return s.compare(i, std::strlen(t), t) == 0; }
    bool name(std::string* out) {
        if (i >= s.size() || !name_start(s[i])) return fail("a name expected");
        size_t from = i;
        while (i < s.size() && name_char(s[i])) ++i;
        *out = s.substr(from, i - from);
        return true;
    }
    // A character reference or one of the five named ones, at '&'.
    bool reference() {
        size_t end = s.find(';', i);
        // The limit of 10 stops a bare '&' from pairing with a semicolon far away; "&#x1F600;" has
        // its semicolon 8 bytes on and fits.
        if (end == std::string::npos || end - i > 10) return fail("an unterminated reference");
        std::string r = s.substr(i + 1, end - i - 1);
        bool ok = r == "amp" || r == "lt" || r == "gt" || r == "quot" || r == "apos";
        if (!ok && r.size() > 1 && r[0] == '#') {
            bool hex = r[1] == 'x';
            // At least one digit must follow "#" or "#x", so "&#;" and "&#x;" are refused.
            ok = r.size() > (hex ? 2u : 1u);
            for (size_t k = hex ? 2 : 1; k < r.size(); ++k)
                ok = ok && (std::isdigit(static_cast<unsigned char>(r[k])) ||
                            (hex && std::isxdigit(static_cast<unsigned char>(r[k]))));
        }
        if (!ok) return fail("an unknown reference &" + r + ";");
        i = end + 1;
        return true;
    }
    bool skip_to(const char* end, const char* what) {
        size_t at = s.find(end, i);
        if (at == std::string::npos) return fail(std::string("an unterminated ") + what);
        i = at + std::strlen(end);
        return true;
    }
    // Comments, processing instructions and blanks, where no text may stand.
    bool misc() {
        for (;;) {
            spaces();
            if (starts("<!--")) {
                if (!skip_to("-->", "comment")) return false;
            } else if (starts("<?")) {
                if (!skip_to("?>", "processing instruction")) return false;
            } else {
                return true;
            }
        }
    }
    // Expects the cursor on '<' and leaves it just past the element's end, calling itself for each
    // child. A CDATA section or a DOCTYPE fails here, since '!' cannot start a name.
    bool element(std::vector<XmlElement>* out) {
        if (!starts("<")) return fail("an element expected");
        ++i;
        XmlElement e;
        if (!name(&e.name)) return false;
        for (;;) {
            size_t before = i;
            spaces();
            if (starts("/>")) {
                i += 2;
                out->push_back(e);
                return true;
            }
            if (starts(">")) {
                ++i;
                break;
            }
            // No blank was skipped and the tag did not end, as in a="1"b="2".
            if (i == before) return fail("a blank expected before an attribute");
            std::string attribute;
            if (!name(&attribute)) return false;
            spaces();
            if (!starts("=")) return fail("'=' expected");
            ++i;
            spaces();
            if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return fail("a quoted value expected");
            char quote = s[i++];
            size_t from = i;
            while (i < s.size() && s[i] != quote) {
                if (s[i] == '<') return fail("'<' in an attribute value");
                if (s[i] == '&') {
                    if (!reference()) return false;
                } else {
                    ++i;
                }
            }
            if (i >= s.size()) return fail("an unterminated attribute value");
            if (e.attributes.count(attribute)) return fail("attribute " + attribute + " repeated");
            e.attributes[attribute] = s.substr(from, i - from);
            ++i;
        }
        // The element is stored before its children to keep document order. It is reached by index
        // afterwards, because a child's push_back can reallocate the vector.
        size_t at = out->size();
        out->push_back(e);
        for (;;) {
            if (i >= s.size()) return fail("element " + e.name + " not closed");
            if (starts("</")) {
                i += 2;
                std::string closing;
                if (!name(&closing)) return false;
                spaces();
                if (!starts(">")) return fail("'>' expected");
                ++i;
                if (closing != e.name) return fail("</" + closing + "> closes <" + e.name + ">");
                return true;
            }
            if (starts("<!--")) {
                if (!skip_to("-->", "comment")) return false;
            } else if (starts("<?")) {
                if (!skip_to("?>", "processing instruction")) return false;
            } else if (starts("<")) {
                if (!element(out)) return false;
            } else if (s[i] == '&') {
                size_t from = i;
                if (!reference()) return false;
                (*out)[at].text += s.substr(from, i - from);
            } else {
                (*out)[at].text += s[i++];
            }
        }
    }
};

}  // namespace

std::string check_xml(const std::string& text, std::vector<XmlElement>* elements) {
    size_t bad = 0;
    if (!valid_utf8(text, &bad)) return "not UTF-8 at byte " + std::to_string(bad);
    // Comes after the UTF-8 check, so a text refused there leaves the caller's vector as it was; a
    // later failure leaves the elements stored so far.
    elements->clear();
    Parser p{text, 0, ""};
    if (p.starts("<?xml")) {
        if (!p.skip_to("?>", "declaration")) return p.error;
    }
    if (!p.misc() || !p.element(elements) || !p.misc()) return p.error;
    // The second misc has passed trailing blanks and comments, so anything left is stray text or a
    // second root.
    if (p.i != text.size()) {
        p.fail("text after the root element");
        return p.error;
    }
    return "";
}
