#include "ui/path_text.h"

#include "frame/sjis.h"

#ifdef __EMSCRIPTEN__

namespace {

// The browser's C library has no CP932 converter, so the screen's own table always did the
// work; asking for one would only bring its tables of every other legacy character set into
// the page's download.
int convert(bool, const char*, char*, int) { return -1; }

}  // namespace

#else

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);

// Length of the character at s that the converter refused: a whole UTF-8 character when it
// is one (it has no form on the other side), otherwise the one byte.
size_t refused_length(const char* s, size_t left, bool from_utf8) {
    if (from_utf8) {
        uint32_t cp;
        int n = utf8_decode(s, static_cast<int>(left), &cp);
        return n > 0 ? static_cast<size_t>(n) : 1;
    }
    uint8_t c = static_cast<uint8_t>(s[0]);
    return left >= 2 && sjis_is_lead(c) && sjis_is_trail(static_cast<uint8_t>(s[1])) ? 2 : 1;
}

// Converts text with the system's converter, '?' for what it refuses. Returns the length, or
// -1 when the system has no such converter.
int convert(bool from_utf8, const char* text, char* out, int cap) {
    if (cap <= 0) return 0;
    out[0] = '\0';
    iconv_t cd = from_utf8 ? iconv_open("CP932", "UTF-8") : iconv_open("UTF-8", "CP932");
    if (cd == no_converter) return -1;
    char* in = const_cast<char*>(text);
    size_t in_left = std::strlen(text);
    char* o = out;
    size_t o_left = static_cast<size_t>(cap - 1);
    while (in_left > 0) {
        if (iconv(cd, &in, &in_left, &o, &o_left) != static_cast<size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;  // E2BIG: the rest does not fit
        if (o_left == 0) break;
        size_t n = refused_length(in, in_left, from_utf8);
        in += n;
        in_left -= n;
        *o++ = '?';
        --o_left;
    }
    iconv_close(cd);
    *o = '\0';
    return static_cast<int>(o - out);
}

}  // namespace

#endif

int path_for_screen(const char* path, char* out, int cap) {
    int n = convert(true, path, out, cap);
    if (n < 0) n = utf8_to_sjis(path, out, cap);  // the built-in table, for want of better
    // No trail byte is below 0x40 or 0x7f, so these bytes are control characters themselves.
    for (int i = 0; i < n; ++i)
        if (static_cast<uint8_t>(out[i]) < 0x20 || out[i] == 0x7f) out[i] = '?';
    return n;
}

int path_from_screen(const char* typed, char* out, int cap) {
    int n = convert(false, typed, out, cap);
    return n >= 0 ? n : sjis_to_utf8(typed, out, cap);
}
