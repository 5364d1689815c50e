// The picture file's readers: a picture copied into a buffer, a picture OR-ed straight from
// the file onto the plane, and a loaded picture written with both its set and clear pixels.
// A row width outside 1..640 cannot be a picture's: the picture is then unreadable.
#include "ui/picture_file.h"

#include <cstdio>

#include "ui/screen.h"

namespace {

int items_for(int width) { return (width - 1) / 8 + 1; }
bool width_ok(int width) { return width >= 1 && width <= PLANE_W; }

bool read_word(FILE* f, int16_t* out) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, f) != 2) return false;
    *out = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    return true;
}

// Reads up to n words (n <= PLANE_W / 8) in one call, a whole row rather than a word at a
// time; returns how many were whole.
int read_words(FILE* f, int16_t* out, int n) {
    unsigned char b[2 * (PLANE_W / 8)];
    int got = static_cast<int>(std::fread(b, 2, static_cast<size_t>(n), f));
    for (int i = 0; i < got; ++i)
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(b[2 * i] | (b[2 * i + 1] << 8)));
    return got;
}

// Reads past pictures 0..n-1 of an open file; false when it ends early or holds a bad width.
bool skip_pictures(FILE* f, int n) {
    int16_t w;
    for (int skipped = 0; skipped < n;) {
        if (!read_word(f, &w)) return false;
        if (w == 0) {
            ++skipped;
            continue;
        }
        if (!width_ok(w)) return false;
        int16_t line[PLANE_W / 8];
        if (read_words(f, line, items_for(w)) < items_for(w)) return false;
    }
    return true;
}

FILE* open_at_picture(const char* path, int n) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return nullptr;
    if (n < 0 || !skip_pictures(f, n)) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

void or_byte(int bx, int y, uint8_t bits) {
    if (bits && bx >= 0 && bx < PLANE_W / 8 && y >= 0 && y < PLANE_H) screen.plane[y][bx] |= bits;
}

void put_pixel(int x, int y, bool on) {
    if (x < 0 || x >= PLANE_W || y < 0 || y >= PLANE_H) return;
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    if (on) screen.plane[y][x >> 3] |= bit;
    else screen.plane[y][x >> 3] &= static_cast<uint8_t>(~bit);
}

// The plane byte that holds pixel x, and x's place in it, also left of the plane.
int byte_of(int x) { return x >= 0 ? x / 8 : -((7 - x) / 8); }

}  // namespace

int16_t load_picture(const char* path, int n, int16_t* buffer, int cap) {
    FILE* f = open_at_picture(path, n);
    if (!f) return 0;
    int used = 0;
    int16_t result = 0;
    for (;;) {
        int16_t w;
        if (!read_word(f, &w) || used >= cap) break;
        buffer[used++] = w;
        if (w == 0) {
            result = 1;
            break;
        }
        if (!width_ok(w)) break;
        int items = items_for(w);
        if (items > cap - used) break;  // the picture would not fit in its buffer
        int got = read_words(f, &buffer[used], items);
        used += got;
        if (got < items) break;
    }
    std::fclose(f);
    return result;
}

int16_t draw_picture_file(const char* path, int n, int x, int y) {
    FILE* f = open_at_picture(path, n);
    if (!f) return 0;
    int first = byte_of(x);
    int s = x - 8 * first;
    int16_t result = 0;
    for (int row = y;; ++row) {
        int16_t w;
        if (!read_word(f, &w)) break;
        if (w == 0) {
            result = 1;
            break;
        }
        if (!width_ok(w)) break;
        int items = items_for(w);
        unsigned carry = 0;  // the bits the previous byte pushed past its right edge
        int bx = first;
        int16_t line[PLANE_W / 8];
        int got = read_words(f, line, items);
        for (int i = 0; i < got; ++i, ++bx) {
            unsigned b = static_cast<unsigned>(line[i]) & 0xFF;
            or_byte(bx, row, static_cast<uint8_t>((b >> s) | carry));
            carry = (b << (8 - s)) & 0xFF;
        }
        if (got < items) break;
        or_byte(bx, row, static_cast<uint8_t>(carry));
    }
    std::fclose(f);
    screen_touch();
    return result;
}

void blit_picture(const int16_t* buffer, int x, int y) {
    const int16_t* p = buffer;
    for (int row = y;; ++row) {
        int w = *p++;
        if (!width_ok(w)) break;  // 0 ends the picture; a buffer is checked when it is loaded
        for (int k = 0; k < w; ++k) {
            unsigned b = static_cast<unsigned>(p[k / 8]) & 0xFF;
            put_pixel(x + k, row, (b >> (7 - k % 8)) & 1);
        }
        p += items_for(w);
    }
    screen_touch();
}
