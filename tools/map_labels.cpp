#include "map_labels.h"

namespace {

// Rows of each digit, top to bottom; bit 2 is the left column.
constexpr unsigned char DIGITS[10][DIGIT_H] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

int digit_count(int n) { return n >= 10 ? 2 : 1; }

}  // namespace

int plate_width(int n) { return digit_count(n) * (DIGIT_W + 1) + 1; }

bool plate_pixel(int n, int x, int y) {
    if (x <= 0 || y <= 0 || x >= plate_width(n) - 1 || y >= PLATE_H - 1) return true;
    int slot = (x - 1) / (DIGIT_W + 1);
    int col = (x - 1) % (DIGIT_W + 1);
    if (col == DIGIT_W) return true;  // the plate between two digits
    int digit = digit_count(n) == 2 && slot == 0 ? n / 10 : n % 10;
    bool lit = (DIGITS[digit][y - 1] >> (DIGIT_W - 1 - col)) & 1;
    return !lit;
}

void draw_plate(Bitmap& map, int n, int x, int y) {
    for (int py = 0; py < PLATE_H; ++py)
        for (int px = 0; px < plate_width(n); ++px) {
            int mx = x + px, my = y + py;
            if (mx < 0 || my < 0 || mx >= map.width || my >= map.height) continue;
            map.bits[my * map.width + mx] = plate_pixel(n, px, py) ? 1 : 0;
        }
}
