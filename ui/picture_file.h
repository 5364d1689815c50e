// The picture file: one-bit pictures one after another, each rows of (width, items) ended by
// a width of 0. Pictures are addressed by position from 0.
#pragma once
#include <cstdint>

#include "frame/screen.h"

constexpr int PICTURE_WORDS = 110;  // a preloaded picture's buffer
constexpr const char* PICTURE_FILE = "rediz.cg2";
// The programs draw pictures 0 to 17, none larger than the plane (a row of 640 pixels is its
// width and 80 items, 16-bit words; 200 rows and the ending 0): a file beyond that bound
// cannot be one they read, and is refused unread (READ_TOO_LARGE).
constexpr int PICTURES_DRAWN = 18;
constexpr long PICTURE_FILE_LIMIT = PICTURES_DRAWN * (PLANE_H * (1 + PLANE_W / 8) + 1) * 2L;

// Reads picture n into buffer (cap words). 0 when the file cannot be opened, ends early,
// holds a row width outside 1..640, or the picture does not fit in cap words.
int16_t load_picture(const char* path, int n, int16_t* buffer, int cap = PICTURE_WORDS);
// Draws picture n straight from the file, OR-ing its pixels in at (x, y); 0 on a failure.
int16_t draw_picture_file(const char* path, int n, int x, int y);
// The same two readers over the picture file's bytes as they are held in memory.
int16_t load_picture_bytes(const unsigned char* bytes, long size, int n, int16_t* buffer,
                           int cap = PICTURE_WORDS);
int16_t draw_picture_bytes(const unsigned char* bytes, long size, int n, int x, int y);
// How the last reading of a picture file went: READ_OK, or why it was not read at all
// (missing, a directory, a FIFO, too large: files/safe_read.h).
int16_t picture_file_result();
// Draws a loaded picture writing both its set and clear pixels, exactly W per row.
void blit_picture(const int16_t* buffer, int x, int y);
