#include "host/terminal_map_numbers.h"

#include "frame/map_numbers.h"
#include "host/terminal_battlefield.h"

namespace {

bool lit(const PlaneRows& pixels, int x, int y) {
    if (x < 0 || x >= PLANE_W || y < 0 || y >= PLANE_H) return false;
    return (pixels[y][x >> 3] >> (7 - (x & 7))) & 1;
}

}  // namespace

bool terminal_map_number_look(const Screen& s, const PlaneRows& pixels, int col, int row,
                              bool (*free_cell)(const Screen&, const PlaneRows&, int, int), uint32_t* cp, uint8_t* style) {
    int digit = 0;
    const int c = map_number_at_cell(col, row, &digit);
    if (c < 0) return false;
    const MapNumber& m = map_numbers.at[c];
    const int width = map_number_width(c);
    for (int k = 0; k < width; ++k)
        if (!free_cell(s, pixels, m.col + k, m.row)) return false;
    const int number = c + 1;
    *cp = static_cast<uint32_t>('0' + (width == 2 && digit == 0 ? number / 10 : number % 10));
    // The fill sets the seed's pixel and leaves it clear otherwise: the marked countries stand
    // out as they do in the picture.
    *style = static_cast<uint8_t>(TSTYLE_MAP_NUMBER | (lit(pixels, m.seed_x, m.seed_y) ? TSTYLE_REVERSE : 0));
    return true;
}
