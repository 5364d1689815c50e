#include "map_labels.h"

namespace {

// Rows of each digit, top to bottom; bit 2 is the left column. The 1 is one column wide
// (its middle column), so that the narrow countries' numbers 10-19 take less room.
constexpr unsigned char DIGITS[10][DIGIT_H] = {
    {7, 5, 5, 5, 7}, {2, 2, 2, 2, 2}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

int digit_width(int d) { return d == 1 ? 1 : DIGIT_W; }

// The digits of n, left to right, and how many.
int digits_of(int n, int (&d)[2]) {
    if (n >= 10) {
        d[0] = n / 10;
        d[1] = n % 10;
        return 2;
    }
    d[0] = n;
    return 1;
}

}  // namespace

int plate_width(int n) {
    int d[2];
    int count = digits_of(n, d);
    int w = 1;
    for (int k = 0; k < count; ++k) w += digit_width(d[k]) + 1;
    return w;
}

bool plate_pixel(int n, int x, int y) {
    if (x <= 0 || y <= 0 || x >= plate_width(n) - 1 || y >= PLATE_H - 1) return true;
    int d[2];
    int count = digits_of(n, d);
    int left = 1;
    for (int k = 0; k < count; ++k) {
        int w = digit_width(d[k]);
        if (x >= left && x < left + w) {
            int col = w == 1 ? 1 : x - left;  // the one-column 1 is the font's middle column
            return ((DIGITS[d[k]][y - 1] >> (DIGIT_W - 1 - col)) & 1) == 0;
        }
        left += w + 1;
    }
    return true;  // the plate between two digits
}

void draw_plate(Bitmap& map, int n, int x, int y) {
    for (int py = 0; py < PLATE_H; ++py)
        for (int px = 0; px < plate_width(n); ++px) {
            int mx = x + px, my = y + py;
            if (mx < 0 || my < 0 || mx >= map.width || my >= map.height) continue;
            map.bits[my * map.width + mx] = plate_pixel(n, px, py) ? 1 : 0;
        }
}
