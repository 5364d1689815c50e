// The picture file's readers: a picture copied into a buffer, a picture OR-ed straight from
// the file's bytes onto the plane, and a loaded picture written with both its set and clear
// pixels. The readers parse bytes; the file is read (and kept) by a thin layer above them.
// A row width outside 1..640 cannot be a picture's: the picture is then unreadable.
#include "ui/picture_file.h"

#include <time.h>

#include <cstring>

#include "files/safe_read.h"
#include "frame/screen.h"
#include "frame/text_pixels.h"

namespace {

int items_for(int width) { return (width - 1) / 8 + 1; }
bool width_ok(int width) { return width >= 1 && width <= PLANE_W; }

// The strategic map is drawn from the file at every month's date header. The file's bytes are
// kept after a read and used again while the file is the same one (device, inode, size and
// modification time unchanged): a file changed or removed is read again. A file modified in
// the last seconds is not trusted to that test, as a second change within the clock's step
// would leave the time alone; it is read again each time until it has aged. A file larger
// than any the game reads is refused without being read.
constexpr time_t SETTLED_SECONDS = 2;

struct FileCache {
    bool held = false;  // bytes holds the whole of the file named path
    bool trusted = false;
    unsigned generation = 0;  // counts the reads that filled bytes
    char path[256];
    FileStamp stamp;
    long size;
    unsigned char bytes[PICTURE_FILE_LIMIT + 1];  // one more, to see a file that grew past the limit
};
FileCache cache;
int16_t last_result = READ_OK;

// The picture bytes being read: the kept ones, or a file read for this call alone.
struct Reader {
    const unsigned char* bytes = nullptr;
    long size = 0;
    long pos = 0;
    bool kept = false;  // the bytes are the cache's, held for the next call
};

bool same_file(const FileStamp& st, const char* path) {
    return cache.held && cache.trusted && std::strcmp(cache.path, path) == 0 && st.dev == cache.stamp.dev &&
           st.ino == cache.stamp.ino && st.size == cache.stamp.size &&
           st.mtime.tv_sec == cache.stamp.mtime.tv_sec && st.mtime.tv_nsec == cache.stamp.mtime.tv_nsec;
}

// Reads the file into the cache and keeps it when it was read whole and unchanging.
bool read_into_cache(const char* path, Reader* r) {
    cache.held = false;
    size_t got = 0;
    FileStamp st;
    last_result = read_file_bytes(path, cache.bytes, sizeof cache.bytes, &got, &st, PICTURE_FILE_LIMIT);
    if (last_result != READ_OK) return false;
    r->bytes = cache.bytes;
    r->size = static_cast<long>(got);
    size_t path_len = std::strlen(path);
    if (path_len >= sizeof cache.path || static_cast<off_t>(got) != st.size)
        return true;  // used this once: a long name, or changing while it was read
    std::memcpy(cache.path, path, path_len + 1);
    cache.stamp = st;
    cache.size = static_cast<long>(got);
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    cache.trusted = st.mtime.tv_sec + SETTLED_SECONDS <= now.tv_sec;
    cache.held = true;
    ++cache.generation;
    r->kept = true;
    return true;
}

bool open_reader(const char* path, Reader* r) {
    FileStamp st;
    last_result = look_at_file(path, &st);
    if (last_result != READ_OK) return false;
    if (same_file(st, path)) {
        r->bytes = cache.bytes;
        r->size = cache.size;
        r->kept = true;
        return true;
    }
    if (st.size > PICTURE_FILE_LIMIT) {
        last_result = READ_TOO_LARGE;
        return false;
    }
    return read_into_cache(path, r);
}

// Takes n bytes as fread would: all of them, or what is left.
long take_bytes(Reader* r, unsigned char* out, long n) {
    long got = r->size - r->pos < n ? r->size - r->pos : n;
    std::memcpy(out, r->bytes + r->pos, static_cast<size_t>(got));
    r->pos += got;
    return got;
}

bool read_word(Reader* r, int16_t* out) {
    unsigned char b[2];
    if (take_bytes(r, b, 2) != 2) return false;
    *out = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    return true;
}

// Reads up to n words (n <= PLANE_W / 8), a whole row rather than a word at a time; returns
// how many were whole.
int read_words(Reader* r, int16_t* out, int n) {
    unsigned char b[2 * (PLANE_W / 8)];
    int got = static_cast<int>(take_bytes(r, b, 2L * n) / 2);
    for (int i = 0; i < got; ++i)
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(b[2 * i] | (b[2 * i + 1] << 8)));
    return got;
}

// Reads past pictures 0..n-1; false when the file ends early or holds a bad width.
bool skip_pictures(Reader* r, int n) {
    int16_t w;
    for (int skipped = 0; skipped < n;) {
        if (!read_word(r, &w)) return false;
        if (w == 0) {
            ++skipped;
            continue;
        }
        if (!width_ok(w)) return false;
        int16_t line[PLANE_W / 8];
        if (read_words(r, line, items_for(w)) < items_for(w)) return false;
    }
    return true;
}

// The pixels of the last picture drawn from the kept bytes. Drawing only ORs pixels in, so
// drawing the same picture of the same bytes at the same place again ORs in the same pixels:
// the monthly map then costs one pass over the plane.
struct DrawnPicture {
    bool held = false;
    unsigned generation;
    int n, x, y;
    int16_t result;
    uint8_t pixels[PLANE_H][PLANE_W / 8];
};
DrawnPicture drawn;

using Plane = uint8_t[PLANE_H][PLANE_W / 8];

void or_byte(Plane& target, int bx, int y, uint8_t bits) {
    if (bits && bx >= 0 && bx < PLANE_W / 8 && y >= 0 && y < PLANE_H) target[y][bx] |= bits;
}

void or_into_plane(const Plane& pixels) {
    PlaneRows& plane = screen_plane();
    for (int y = 0; y < PLANE_H; ++y)
        for (int b = 0; b < PLANE_W / 8; ++b) plane[y][b] |= pixels[y][b];
}

void put_pixel(PlaneRows& plane, int x, int y, bool on) {
    if (x < 0 || x >= PLANE_W || y < 0 || y >= PLANE_H) return;
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    if (on) plane[y][x >> 3] |= bit;
    else plane[y][x >> 3] &= static_cast<uint8_t>(~bit);
}

// The plane byte that holds pixel x, and x's place in it, also left of the plane.
int byte_of(int x) { return x >= 0 ? x / 8 : -((7 - x) / 8); }

// Copies picture n into buffer; 1 when it was whole and fitted.
int16_t load_from(Reader* r, int n, int16_t* buffer, int cap) {
    if (n < 0 || !skip_pictures(r, n)) return 0;
    int used = 0;
    int16_t result = 0;
    for (;;) {
        int16_t w;
        if (!read_word(r, &w) || used >= cap) break;
        buffer[used++] = w;
        if (w == 0) {
            result = 1;
            break;
        }
        if (!width_ok(w)) break;
        int items = items_for(w);
        if (items > cap - used) break;  // the picture would not fit in its buffer
        int got = read_words(r, &buffer[used], items);
        used += got;
        if (got < items) break;
    }
    return result;
}

// Draws picture n from the reader's position onto target; 1 when it was whole.
int16_t draw_from(Reader* r, Plane& target, int x, int y) {
    int first = byte_of(x);
    int s = x - 8 * first;
    for (int row = y;; ++row) {
        int16_t w;
        if (!read_word(r, &w)) return 0;
        if (w == 0) return 1;
        if (!width_ok(w)) return 0;
        int items = items_for(w);
        unsigned carry = 0;  // the bits the previous byte pushed past its right edge
        int bx = first;
        int16_t line[PLANE_W / 8];
        int got = read_words(r, line, items);
        for (int i = 0; i < got; ++i, ++bx) {
            unsigned b = static_cast<unsigned>(line[i]) & 0xFF;
            or_byte(target, bx, row, static_cast<uint8_t>((b >> s) | carry));
            carry = (b << (8 - s)) & 0xFF;
        }
        if (got < items) return 0;
        or_byte(target, bx, row, static_cast<uint8_t>(carry));
    }
}

// Draws picture n onto the plane; -1 when there is no such picture (nothing is drawn).
int16_t draw_onto_plane(Reader* r, int n, int x, int y) {
    if (n < 0 || !skip_pictures(r, n)) return -1;
    return draw_from(r, screen_plane(), x, y);
}

Reader reader_of(const unsigned char* bytes, long size) {
    Reader r;
    r.bytes = bytes;
    r.size = size > 0 ? size : 0;
    return r;
}

}  // namespace

int16_t load_picture(const char* path, int n, int16_t* buffer, int cap) {
    Reader r;
    if (!open_reader(path, &r)) return 0;
    return load_from(&r, n, buffer, cap);
}

int16_t load_picture_bytes(const unsigned char* bytes, long size, int n, int16_t* buffer, int cap) {
    Reader r = reader_of(bytes, size);
    return load_from(&r, n, buffer, cap);
}

int16_t draw_picture_file(const char* path, int n, int x, int y) {
    Reader r;
    if (!open_reader(path, &r)) return 0;
    int16_t result;
    if (!r.kept) {  // read for this call alone: drawn straight
        result = draw_onto_plane(&r, n, x, y);
        if (result == -1) return 0;
    } else {
        if (!(drawn.held && drawn.generation == cache.generation && drawn.n == n && drawn.x == x && drawn.y == y)) {
            drawn.held = false;
            std::memset(drawn.pixels, 0, sizeof drawn.pixels);
            bool found = n >= 0 && skip_pictures(&r, n);
            drawn.result = found ? draw_from(&r, drawn.pixels, x, y) : -1;
            drawn.generation = cache.generation;
            drawn.n = n;
            drawn.x = x;
            drawn.y = y;
            drawn.held = true;
        }
        if (drawn.result == -1) return 0;  // no such picture: nothing drawn, as from the file
        or_into_plane(drawn.pixels);
        result = drawn.result;
    }
    screen_touch();
    return result;
}

int16_t draw_picture_bytes(const unsigned char* bytes, long size, int n, int x, int y) {
    Reader r = reader_of(bytes, size);
    int16_t result = draw_onto_plane(&r, n, x, y);
    if (result == -1) return 0;
    screen_touch();
    return result;
}

int16_t picture_file_result() { return last_result; }

void blit_picture(const int16_t* buffer, int x, int y) {
    PlaneRows& plane = screen_plane();
    const int16_t* p = buffer;
    for (int row = y;; ++row) {
        int w = *p++;
        if (!width_ok(w)) break;  // 0 ends the picture; a buffer is checked when it is loaded
        for (int k = 0; k < w; ++k) {
            unsigned b = static_cast<unsigned>(p[k / 8]) & 0xFF;
            put_pixel(plane, x + k, row, (b >> (7 - k % 8)) & 1);
        }
        p += items_for(w);
    }
    screen_touch();
}
