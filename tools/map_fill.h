// The strategic map's fill, done on a bitmap the way the game marks a country: a scan-line
// fill bounded by set pixels whose seed stack holds 2000 entries and drops seeds beyond
// that. Used by the picture builder and the checker to prove that every seed fills its own
// closed region completely.
#pragma once
#include <vector>

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bits;  // one byte per pixel, 1 = set

    bool set(int x, int y) const {
        // Everything outside the picture is clear, as the plane around the map is.
        return x >= 0 && y >= 0 && x < width && y < height && bits[y * width + x] != 0;
    }
};

struct FillResult {
    std::vector<unsigned char> filled;  // 1 for each pixel the fill set
    int pixels = 0;                     // how many it set
    bool escaped = false;               // reached the picture's outer edge or beyond it
    bool dropped = false;               // the seed stack overflowed
};

constexpr int FILL_STACK = 2000;

// Fills from (x, y) on a copy of map. Pixels outside the picture count as clear, and the
// fill stops at a margin around it, so a leak into the sea shows as escaped.
FillResult fill_region(const Bitmap& map, int x, int y);
