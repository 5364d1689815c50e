#include "strategic_map.h"

#include <cmath>
#include <cstdio>
#include <queue>
#include <vector>

#include "game/game_state.h"
#include "source_text.h"

namespace {

struct Polygon {
    std::string kind;  // "land" (countries' island), "island" (context only) or "lake"
    std::vector<double> xs, ys;
    int line = 0;
};

bool inside(const Polygon& p, double x, double y) {
    bool in = false;
    size_t n = p.xs.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        if ((p.ys[i] > y) != (p.ys[j] > y) &&
            x < (p.xs[j] - p.xs[i]) * (y - p.ys[i]) / (p.ys[j] - p.ys[i]) + p.xs[i])
            in = !in;
    }
    return in;
}

struct Source {
    int country;
    int x, y;
};

}  // namespace

bool draw_strategic_map(const std::string& path, Bitmap& out) {
    SourceFile src;
    if (!read_source(path, src)) return refuse(path, 0, "cannot be read") == 0;
    int width = 0, height = 0;
    std::vector<Polygon> polys;
    std::vector<Source> sources;
    for (int c = 0; c < COUNTRY_COUNT; ++c) sources.push_back({c, country_pos[c].x, country_pos[c].y});

    for (const SourceLine& line : src.lines) {
        std::vector<std::string> w = split_words(line.text);
        long a, b, c;
        if (w[0] == "size") {
            if (w.size() != 3 || !parse_number(w[1], 1, 300, a) || !parse_number(w[2], 1, 160, b))
                return refuse(path, line.number, "size needs a width 1-300 and a height 1-160") == 0;
            width = static_cast<int>(a);
            height = static_cast<int>(b);
        } else if (w[0] == "land" || w[0] == "island" || w[0] == "lake") {
            polys.push_back({w[0], {}, {}, line.number});
        } else if (w[0] == "point") {
            if (w.size() != 4 || !parse_number(w[1], 1, 30, a) || !parse_number(w[2], 0, 299, b) ||
                !parse_number(w[3], 0, 159, c))
                return refuse(path, line.number, "a shaping point is: point COUNTRY X Y") == 0;
            sources.push_back({static_cast<int>(a - 1), static_cast<int>(b), static_cast<int>(c)});
        } else {
            // A line of polygon corners "x,y x,y ..." continues the last polygon.
            if (polys.empty())
                return refuse(path, line.number, "corners before any land, island or lake") == 0;
            for (const std::string& pt : w) {
                std::string::size_type comma = pt.find(',');
                if (comma == std::string::npos || !parse_number(pt.substr(0, comma), 0, 299, a) ||
                    !parse_number(pt.substr(comma + 1), 0, 159, b))
                    return refuse(path, line.number, "corner '" + pt + "' is not x,y inside the map") == 0;
                polys.back().xs.push_back(static_cast<double>(a));
                polys.back().ys.push_back(static_cast<double>(b));
            }
        }
    }
    if (width == 0) return refuse(path, 0, "no size line") == 0;
    for (const Polygon& p : polys)
        if (p.xs.size() < 3) return refuse(path, p.line, "a polygon needs at least 3 corners") == 0;

    // 0 sea, 1 land of the countries, 2 context land, then the land's owner.
    const int n = width * height;
    std::vector<int> kind(n, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int k = 0;
            for (const Polygon& p : polys) {
                if (!inside(p, x + 0.5, y + 0.5)) continue;
                if (p.kind == "land") k = 1;
                else if (p.kind == "island") k = 2;
                else k = 0;  // a lake cuts the land it lies in
            }
            kind[y * width + x] = k;
        }
    // A seed or point off the land is reported once the map is drawn, so that a preview
    // of the faulty map can still be looked at.
    std::string off_land;
    for (const Source& s : sources)
        if (s.x >= width || s.y >= height || kind[s.y * width + s.x] != 1)
            off_land = "the seed or point (" + std::to_string(s.x) + "," + std::to_string(s.y) +
                       ") of country " + std::to_string(s.country + 1) + " is not on land";

    // Nearest source over land (eight directions, diagonal steps cost sqrt 2).
    std::vector<double> dist(n, 1e18);
    std::vector<int> owner(n, -1);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    for (const Source& s : sources) {
        if (s.x >= width || s.y >= height || kind[s.y * width + s.x] != 1) continue;
        int i = s.y * width + s.x;
        dist[i] = 0;
        owner[i] = s.country;
        queue.push({0.0, i});
    }
    while (!queue.empty()) {
        auto [d, i] = queue.top();
        queue.pop();
        if (d > dist[i]) continue;
        int x = i % width, y = i / width;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                int j = ny * width + nx;
                if (kind[j] != 1) continue;
                double nd = d + ((dx != 0 && dy != 0) ? std::sqrt(2.0) : 1.0);
                if (nd < dist[j]) {
                    dist[j] = nd;
                    owner[j] = owner[i];
                    queue.push({nd, j});
                }
            }
    }

    // Label of a pixel: -2 sea, -3 context land, else its country.
    auto label = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return -2;
        int i = y * width + x;
        if (kind[i] == 0) return -2;
        if (kind[i] == 2) return -3;
        return owner[i];
    };
    out.width = width;
    out.height = height;
    out.bits.assign(n, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int l = label(x, y);
            if (l == -2) continue;
            // A land pixel is set where it meets the sea on any side, or where the next
            // pixel to the right or below belongs to another country: every pair of unlike
            // neighbours then has a set pixel between them.
            bool edge = label(x - 1, y) == -2 || label(x + 1, y) == -2 || label(x, y - 1) == -2 ||
                        label(x, y + 1) == -2 || label(x + 1, y) != l || label(x, y + 1) != l;
            if (edge) out.bits[y * width + x] = 1;
        }

    if (!off_land.empty()) return refuse(path, 0, off_land) == 0;

    // Fill every seed; land of a country that its seed cannot reach (slivers cut off by
    // the borders) is set solid, so no clear pocket is left that marking would miss.
    std::vector<unsigned char> reached(n, 0);
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        int sx = country_pos[c].x, sy = country_pos[c].y;
        if (out.set(sx, sy))
            return refuse(path, 0, "the seed of country " + std::to_string(c + 1) +
                                       " lies on a border; move a shaping point") == 0;
        FillResult f = fill_region(out, sx, sy);
        if (f.escaped || f.dropped)
            return refuse(path, 0, "the region of country " + std::to_string(c + 1) +
                                       (f.escaped ? " is not closed" : " overflows the fill stack")) == 0;
        for (int i = 0; i < n; ++i) {
            if (!f.filled[i]) continue;
            if (reached[i] || owner[i] != c)
                return refuse(path, 0, "the region of country " + std::to_string(c + 1) +
                                           " runs into another country") == 0;
            reached[i] = 1;
        }
    }
    for (int i = 0; i < n; ++i)
        if (kind[i] == 1 && !out.bits[i] && !reached[i]) out.bits[i] = 1;
    return true;
}
