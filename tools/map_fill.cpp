/*
 * Fills on an enlarged copy of the picture, leaving the caller's map as it was. Each seed taken
 * from the stack is walked to the left end of its span, then rightwards, marking pixels and
 * stacking seeds for the rows below and above. The work ends when the stack is empty.
 */
#include "map_fill.h"

#include <cstddef>

namespace {

constexpr int MARGIN = 2;  // clear frame kept around the picture while filling

}  // namespace

FillResult fill_region(const Bitmap& map, int x, int y) {
    // Work on the picture with a frame of set-bounded clear pixels around it: the frame is
    // clear (like the plane) and its outer ring set, so a leaking fill ends there.
    const int w = map.width + 2 * MARGIN;
    const int h = map.height + 2 * MARGIN;
    std::vector<unsigned char> plane(static_cast<size_t>(w) * h, 0);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            bool outer = px == 0 || py == 0 || px == w - 1 || py == h - 1;
            plane[py * w + px] = outer ? 1 : (map.set(px - MARGIN, py - MARGIN) ? 1 : 0);
        }
    auto test = [&](int px, int py) {
        return px < 0 || py < 0 || px >= w || py >= h || plane[py * w + px] != 0;
    };

    FillResult r;
    r.filled.assign(static_cast<size_t>(map.width) * map.height, 0);
    int sx[FILL_STACK];
    int sy[FILL_STACK];
    int count = 0;
    sx[count] = x + MARGIN;
    sy[count] = y + MARGIN;
    ++count;
    while (count > 0) {
        --count;
        int px = sx[count];
        int py = sy[count];
        // Another span may have covered this seed since it was stacked; skipping it keeps every
        // pixel counted once. A start on a set pixel ends here too, with nothing filled.
        if (test(px, py)) continue;
        while (!test(px - 1, py)) --px;
        for (;;) {
            bool right = test(px + 1, py);
            // One seed per clear run of the next row, at its right end under this span: for a span
            // over columns 2-9 with 3-5 and 8 clear below, the seeds are 5 and 8.
            if (right || test(px + 1, py + 1)) {
                if (!test(px, py + 1)) {
                    if (count < FILL_STACK) {
                        sx[count] = px;
                        sy[count] = py + 1;
                        ++count;
                    } else {
                        r.dropped = true;
                    }
                }
            }
            if (right || test(px + 1, py - 1)) {
                if (!test(px, py - 1)) {
                    if (count < FILL_STACK) {
                        sx[count] = px;
                        sy[count] = py - 1;
                        ++count;
                    } else {
                        r.dropped = true;
                    }
                }
            }
            plane[py * w + px] = 1;
            int mx = px - MARGIN;
            int my = py - MARGIN;
            // The picture's own border pixels already count as escaped: at width 10, columns 0 and
            // 9.
            if (mx <= 0 || my <= 0 || mx >= map.width - 1 || my >= map.height - 1) {
                r.escaped = true;
            }
            if (mx >= 0 && my >= 0 && mx < map.width && my < map.height) {
                r.filled[my * map.width + mx] = 1;
                ++r.pixels;
            }
            ++px;
            if (right) break;
        }
    }
    return r;
}
