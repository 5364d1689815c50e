#include "strategic_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <vector>

#include "tables/game_state.h"
#include "map_labels.h"
#include "source_text.h"

namespace {

struct Polygon {
    std::string kind;  // "land" (countries' island), "island" (context only) or "lake"
    std::vector<double> xs, ys;  // in pixels, once projected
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

// Places of the countries, by their pixel once projected.
struct Source {
    int country;
    int x, y;
    int line;
    double off;  // pixels between the place's own position and the pixel it stands on
};

struct Label {
    bool given = false;
    int x = 0, y = 0;
    int line = 0;
};

constexpr int POCKET = 8;  // pixels a plate may shut off from the rest of its country

bool parse_decimal(const std::string& word, double lo, double hi, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(value) && value >= lo && value <= hi;
}

// The map from degrees east and north to pixels: a thin-plate spline through the anchors,
// the real places of the game's fixed seed points. With no smoothing it is the smoothest map
// that takes every anchor exactly onto its seed; smoothing lets it miss them a little for a
// map nearer to its affine part.
struct Projection {
    static constexpr double LON0 = 136.0, LAT0 = 35.0;
    std::vector<double> us, vs;  // anchors, in hundreds of kilometres from (LON0, LAT0)
    std::vector<double> wx, wy;  // the spline's weights, then its affine part (1, u, v)
    double smoothing = 0;        // 0 takes every anchor exactly onto its seed

    static double east_km() { return 111.32 * std::cos(LAT0 * 3.14159265358979 / 180.0); }
    static void ground(double lon, double lat, double& u, double& v) {
        u = (lon - LON0) * east_km() / 100.0;
        v = (lat - LAT0) * 110.57 / 100.0;
    }
    static double kernel(double du, double dv) {
        double r2 = du * du + dv * dv;
        return r2 > 0 ? r2 * std::log(r2) / 2 : 0.0;
    }
    // Solves for the weights; false when two anchors coincide (the system is singular).
    bool fit(const std::vector<double>& lon, const std::vector<double>& lat,
             const std::vector<double>& x, const std::vector<double>& y) {
        const size_t n = lon.size(), m = n + 3;
        us.resize(n);
        vs.resize(n);
        for (size_t i = 0; i < n; ++i) ground(lon[i], lat[i], us[i], vs[i]);
        std::vector<double> a(m * (m + 2), 0.0);  // [K P; P' 0 | x y]
        auto at = [&](size_t r, size_t c) -> double& { return a[r * (m + 2) + c]; };
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) at(i, j) = kernel(us[i] - us[j], vs[i] - vs[j]);
            at(i, i) += smoothing;
            double p[3] = {1.0, us[i], vs[i]};
            for (int k = 0; k < 3; ++k) at(i, n + k) = at(n + k, i) = p[k];
            at(i, m) = x[i];
            at(i, m + 1) = y[i];
        }
        for (size_t c = 0; c < m; ++c) {
            size_t pivot = c;
            for (size_t r = c + 1; r < m; ++r)
                if (std::fabs(at(r, c)) > std::fabs(at(pivot, c))) pivot = r;
            if (std::fabs(at(pivot, c)) < 1e-9) return false;
            for (size_t k = 0; k < m + 2; ++k) std::swap(at(c, k), at(pivot, k));
            for (size_t r = 0; r < m; ++r) {
                if (r == c || at(r, c) == 0) continue;
                double f = at(r, c) / at(c, c);
                for (size_t k = c; k < m + 2; ++k) at(r, k) -= f * at(c, k);
            }
        }
        wx.resize(m);
        wy.resize(m);
        for (size_t r = 0; r < m; ++r) {
            wx[r] = at(r, m) / at(r, r);
            wy[r] = at(r, m + 1) / at(r, r);
        }
        return true;
    }
    void apply(double lon, double lat, double& x, double& y) const {
        double u, v;
        ground(lon, lat, u, v);
        at(u, v, x, y);
    }
    // The place that falls on pixel position (x, y): Newton's steps from the affine part's
    // answer. Returns it in hundreds of kilometres from (LON0, LAT0).
    void invert(double x, double y, double& u, double& v) const {
        const size_t n = us.size();
        double ex = wx[n + 1], nx = wx[n + 2], ey = wy[n + 1], ny = wy[n + 2];
        double det = ex * ny - nx * ey;
        double dx = x - wx[n], dy = y - wy[n];
        u = (ny * dx - nx * dy) / det;
        v = (-ey * dx + ex * dy) / det;
        for (int k = 0; k < 20; ++k) {
            double fx, fy, ax, ay, bx, by;
            const double h = 1e-4;
            at(u, v, fx, fy);
            at(u + h, v, ax, ay);
            at(u, v + h, bx, by);
            double a = (ax - fx) / h, b = (bx - fx) / h, c = (ay - fy) / h, d = (by - fy) / h;
            double j = a * d - b * c;
            if (std::fabs(j) < 1e-12) return;
            double ru = x - fx, rv = y - fy;
            u += (d * ru - b * rv) / j;
            v += (-c * ru + a * rv) / j;
            if (std::fabs(ru) + std::fabs(rv) < 1e-6) return;
        }
    }
    // Whether the map keeps its orientation at (u, v): a folded map would draw land twice.
    bool folds(double u, double v) const {
        double fx, fy, ax, ay, bx, by;
        const double h = 1e-3;
        at(u, v, fx, fy);
        at(u + h, v, ax, ay);
        at(u, v + h, bx, by);
        const size_t n = us.size();
        double affine = wx[n + 1] * wy[n + 2] - wx[n + 2] * wy[n + 1];
        double local = (ax - fx) * (by - fy) - (bx - fx) * (ay - fy);
        return local * affine <= 0;
    }
    void at(double u, double v, double& x, double& y) const {
        const size_t n = us.size();
        x = wx[n] + wx[n + 1] * u + wx[n + 2] * v;
        y = wy[n] + wy[n + 1] * u + wy[n + 2] * v;
        for (size_t i = 0; i < n; ++i) {
            double k = kernel(u - us[i], v - vs[i]);
            x += wx[i] * k;
            y += wy[i] * k;
        }
    }
};

bool parse_lon_lat(const std::string& pt, double& lon, double& lat) {
    std::string::size_type comma = pt.find(',');
    return comma != std::string::npos && parse_decimal(pt.substr(0, comma), -180, 180, lon) &&
           parse_decimal(pt.substr(comma + 1), -90, 90, lat);
}

}  // namespace

bool draw_strategic_map(const std::string& path, Bitmap& out) {
    SourceFile src;
    if (!read_source(path, src)) return refuse(path, 0, "cannot be read") == 0;
    int width = 0, height = 0;
    Projection proj;
    std::vector<Polygon> polys;
    struct Place {
        int country;
        double lon, lat;
        int line;
    };
    std::vector<Place> places;
    Label labels[COUNTRY_COUNT];
    int anchor_line[COUNTRY_COUNT] = {};
    double anchor_lon[COUNTRY_COUNT] = {}, anchor_lat[COUNTRY_COUNT] = {};

    for (const SourceLine& line : src.lines) {
        std::vector<std::string> w = split_words(line.text);
        long a, b, c;
        if (w[0] == "size") {
            if (w.size() != 3 || !parse_number(w[1], 1, 300, a) || !parse_number(w[2], 1, 160, b))
                return refuse(path, line.number, "size needs a width 1-300 and a height 1-160") == 0;
            width = static_cast<int>(a);
            height = static_cast<int>(b);
        } else if (w[0] == "anchor") {
            double lon, lat;
            if (w.size() != 4 || !parse_number(w[1], 1, 30, a) || !parse_decimal(w[2], -180, 180, lon) ||
                !parse_decimal(w[3], -90, 90, lat))
                return refuse(path, line.number, "an anchor is: anchor COUNTRY LON LAT") == 0;
            if (anchor_line[a - 1])
                return refuse(path, line.number, "country " + std::to_string(a) + " has two anchors") == 0;
            anchor_line[a - 1] = line.number;
            anchor_lon[a - 1] = lon;
            anchor_lat[a - 1] = lat;
        } else if (w[0] == "smoothing") {
            if (w.size() != 2 || !parse_decimal(w[1], 0, 1000, proj.smoothing))
                return refuse(path, line.number, "smoothing needs a number 0-1000") == 0;
        } else if (w[0] == "land" || w[0] == "island" || w[0] == "lake") {
            polys.push_back({w[0], {}, {}, line.number});
        } else if (w[0] == "point") {
            double lon, lat;
            if (w.size() != 4 || !parse_number(w[1], 1, 30, a) || !parse_decimal(w[2], -180, 180, lon) ||
                !parse_decimal(w[3], -90, 90, lat))
                return refuse(path, line.number, "a place is: point COUNTRY LON LAT") == 0;
            places.push_back({static_cast<int>(a - 1), lon, lat, line.number});
        } else if (w[0] == "label") {
            if (w.size() != 4 || !parse_number(w[1], 1, 30, a) || !parse_number(w[2], 0, 299, b) ||
                !parse_number(w[3], 0, 159, c))
                return refuse(path, line.number, "a label is: label COUNTRY X Y") == 0;
            labels[a - 1] = {true, static_cast<int>(b), static_cast<int>(c), line.number};
        } else {
            // A line of corners "lon,lat lon,lat ..." continues the last polygon.
            if (polys.empty())
                return refuse(path, line.number, "corners before any land, island or lake") == 0;
            for (const std::string& pt : w) {
                double lon, lat;
                if (!parse_lon_lat(pt, lon, lat))
                    return refuse(path, line.number, "corner '" + pt + "' is not lon,lat") == 0;
                polys.back().xs.push_back(lon);
                polys.back().ys.push_back(lat);
            }
        }
    }
    if (width == 0) return refuse(path, 0, "no size line") == 0;
    {
        std::vector<double> lon, lat, x, y;
        for (int c = 0; c < COUNTRY_COUNT; ++c) {
            if (!anchor_line[c]) return refuse(path, 0, "country " + std::to_string(c + 1) + " has no anchor") == 0;
            lon.push_back(anchor_lon[c]);
            lat.push_back(anchor_lat[c]);
            // The seed pixel's centre.
            x.push_back(country_pos[c].x + 0.5);
            y.push_back(country_pos[c].y + 0.5);
        }
        if (!proj.fit(lon, lat, x, y)) return refuse(path, 0, "two anchors stand on one place") == 0;
    }
    for (Polygon& p : polys) {
        if (p.xs.size() < 3) return refuse(path, p.line, "a polygon needs at least 3 corners") == 0;
        for (size_t i = 0; i < p.xs.size(); ++i) proj.apply(p.xs[i], p.ys[i], p.xs[i], p.ys[i]);
    }

    // 0 sea, 1 land of the countries, 2 context land, then the land's owner.
    const int n = width * height;
    std::vector<int> kind(n, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int k = 0;
            bool lake = false;
            for (const Polygon& p : polys) {
                if (!inside(p, x + 0.5, y + 0.5)) continue;
                if (p.kind == "land") k = 1;
                else if (p.kind == "island") k = 2;
                else lake = true;  // a lake cuts the land it lies in, wherever it is given
            }
            if (lake) k = 0;
            kind[y * width + x] = k;
        }

    // A place on the coast may project onto a pixel of sea: it stands on the nearest land
    // pixel close by. Places beyond the picture's edge are in the part cut off.
    std::vector<Source> sources;
    for (const Place& pl : places) {
        double fx, fy;
        proj.apply(pl.lon, pl.lat, fx, fy);
        int px = static_cast<int>(std::floor(fx)), py = static_cast<int>(std::floor(fy));
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        int best = -1;
        double best_d = 1e9;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                int x = px + dx, y = py + dy;
                if (x < 0 || y < 0 || x >= width || y >= height || kind[y * width + x] != 1) continue;
                double d = std::hypot(x + 0.5 - fx, y + 0.5 - fy);
                if (d < best_d) best_d = d, best = y * width + x;
            }
        if (best < 0) {
            char at[64];
            std::snprintf(at, sizeof at, "%.2f,%.2f", pl.lon, pl.lat);
            return refuse(path, pl.line, std::string("the place ") + at + " is not on the countries' land") == 0;
        }
        sources.push_back({pl.country, best % width, best / width, pl.line, best_d});
    }
    // Where the projection crowds places of two countries onto one pixel, the nearer wins.
    std::stable_sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.off < b.off; });

    // Nearest place over land, in kilometres on the ground: each pixel's centre is taken
    // back to the ground, so that where the projection squeezes the land a pixel counts for
    // more.
    std::vector<double> gu(n), gv(n);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            proj.invert(x + 0.5, y + 0.5, gu[y * width + x], gv[y * width + x]);
            if (kind[y * width + x] == 1 && proj.folds(gu[y * width + x], gv[y * width + x]))
                return refuse(path, 0, "the anchors fold the map over itself at pixel (" +
                                           std::to_string(x) + "," + std::to_string(y) + ")") == 0;
        }
    std::vector<double> dist(n, 1e18);
    std::vector<int> owner(n, -1);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    for (const Source& s : sources) {
        int i = s.y * width + s.x;
        if (dist[i] == 0) continue;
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
                double nd = d + 100.0 * std::hypot(gu[j] - gu[i], gv[j] - gv[i]);
                if (nd < dist[j]) {
                    dist[j] = nd;
                    owner[j] = owner[i];
                    queue.push({nd, j});
                }
            }
    }

    // The places alone must put each seed in its own country: the projection and the
    // places between them show the seed inside its province. Then a seed keeps the land
    // right round it, so that no border is drawn through it.
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        int sx = country_pos[c].x, sy = country_pos[c].y;
        if (sx >= width || sy >= height || kind[sy * width + sx] != 1 || owner[sy * width + sx] == c) continue;
        out.width = width;  // the preview shows the land at least
        out.height = height;
        out.bits.assign(n, 0);
        for (int i = 0; i < n; ++i) out.bits[i] = kind[i] != 0;
        return refuse(path, 0, "the seed (" + std::to_string(sx) + "," + std::to_string(sy) + ") of country " +
                                   std::to_string(c + 1) + " falls in country " +
                                   std::to_string(owner[sy * width + sx] + 1) + "; move its anchor") == 0;
    }
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int x = country_pos[c].x + dx, y = country_pos[c].y + dy;
                if (x >= 0 && y >= 0 && x < width && y < height && kind[y * width + x] == 1)
                    owner[y * width + x] = c;
            }

    // Label of a pixel: -2 sea, -3 context land, -1 land no place reaches, else its country.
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

    // Each seed must stand on a clear pixel of its own country; a faulty map is still drawn
    // for the preview.
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        int sx = country_pos[c].x, sy = country_pos[c].y;
        int l = label(sx, sy);
        std::string where = "the seed (" + std::to_string(sx) + "," + std::to_string(sy) + ") of country " +
                            std::to_string(c + 1);
        if (l < 0) return refuse(path, 0, where + " is not on the countries' land") == 0;
        if (l != c) return refuse(path, 0, where + " lies in country " + std::to_string(l + 1)) == 0;
        if (out.set(sx, sy)) return refuse(path, 0, where + " lies on a border; move a place") == 0;
    }

    if (const char* dump = std::getenv("MAP_OWNERS")) {  // a look at the regions while drawing the map
        if (FILE* f = std::fopen(dump, "w")) {
            std::fprintf(f, "P2\n%d %d\n31\n", width, height);
            for (int i = 0; i < n; ++i) std::fprintf(f, "%d\n", kind[i] == 1 && owner[i] >= 0 ? owner[i] + 1 : 0);
            std::fclose(f);
        }
    }

    // The numbers. A plate goes where it and a ring of one pixel around it are clear pixels
    // of its country, away from the seed; of those places the builder takes the one deepest
    // inside the country, then the nearest to the seed, unless the source gives one.
    std::vector<int> clearance(n, 0);  // steps to the nearest set pixel or non-country pixel
    {
        std::queue<int> q;
        for (int i = 0; i < n; ++i) {
            bool blocked = out.bits[i] || owner[i] < 0 || kind[i] != 1;
            clearance[i] = blocked ? 0 : 1 << 20;
            if (blocked) q.push(i);
        }
        while (!q.empty()) {
            int i = q.front();
            q.pop();
            int x = i % width, y = i / width;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    int j = ny * width + nx;
                    if (clearance[j] > clearance[i] + 1) {
                        clearance[j] = clearance[i] + 1;
                        q.push(j);
                    }
                }
        }
    }
    std::vector<unsigned char> plate(n, 0);  // pixels of some plate, the cut-out digits too
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        const int number = c + 1, pw = plate_width(number);
        const int sx = country_pos[c].x, sy = country_pos[c].y;
        // ring 1: a clear pixel of the country all round the plate; ring 0, for a country
        // too small for that, lets the plate touch its border; ring -1, for the narrowest,
        // lets it stand on the country's own border pixels, ring -2 on any border pixel
        // (never on another country's clear pixels, nor on the sea), ring -3 may touch the
        // seed, and ring -4, for a strip of coast, may reach out over the sea by half.
        auto fits = [&](int x, int y, int ring) {
            if (x < 1 || y < 1 || x + pw >= width || y + PLATE_H >= height) return false;
            // The seed neither lies on the plate nor touches it (ring -3: only not on it).
            const int gap = ring >= -2 || ring == -4 ? 1 : 0;
            if (sx >= x - gap && sx < x + pw + gap && sy >= y - gap && sy < y + PLATE_H + gap) return false;
            const int r = std::max(ring, 0);
            int own = 0;
            for (int py = y - r; py < y + PLATE_H + r; ++py)
                for (int px = x - r; px < x + pw + r; ++px) {
                    int i = py * width + px;
                    if (ring == -4 && kind[i] == 0) continue;  // out over its own coast
                    if (kind[i] != 1) return false;
                    own += owner[i] == c;
                    if (ring >= 0 ? (out.bits[i] || owner[i] != c)
                                  : ring == -1 ? owner[i] != c : (!out.bits[i] && owner[i] != c))
                        return false;
                }
            return ring != -4 || 2 * own >= pw * PLATE_H;
        };
        auto depth = [&](int x, int y) {
            int least = 1 << 20;
            for (int py = y; py < y + PLATE_H; ++py)
                for (int px = x; px < x + pw; ++px) least = std::min(least, clearance[py * width + px]);
            return least;
        };
        std::vector<std::pair<double, int>> spots;  // score, top-left pixel
        if (labels[c].given) {
            if (!fits(labels[c].x, labels[c].y, -2))
                return refuse(path, labels[c].line,
                              "the number of country " + std::to_string(number) +
                                  " does not fit there clear of the borders and the seed") == 0;
            spots.push_back({0, labels[c].y * width + labels[c].x});
        } else {
            // Every spot that fits, the roomier kinds first.
            std::vector<unsigned char> taken(n, 0);
            for (int ring = 1; ring >= -4; --ring) {
                std::vector<std::pair<double, int>> kind_spots;
                for (int y = 1; y + PLATE_H < height; ++y)
                    for (int x = 1; x + pw < width; ++x) {
                        if (taken[y * width + x] || !fits(x, y, ring)) continue;
                        taken[y * width + x] = 1;
                        double cx = x + pw / 2.0, cy = y + PLATE_H / 2.0;
                        double near = std::hypot(cx - sx, (cy - sy) * 2.0);  // rows look twice as tall
                        kind_spots.push_back({-100.0 * std::min(depth(x, y), 4) + near, y * width + x});
                    }
                std::sort(kind_spots.begin(), kind_spots.end());
                spots.insert(spots.end(), kind_spots.begin(), kind_spots.end());
            }
        }
        // A plate must not cut the country in two: the fill from the seed has to reach every
        // pixel it reached before, but for the plate's.
        FillResult before = fill_region(out, sx, sy);
        bool placed = false;
        for (const auto& spot : spots) {
            int x = spot.second % width, y = spot.second / width;
            Bitmap trial = out;
            draw_plate(trial, number, x, y);
            for (int py = y; py < y + PLATE_H; ++py)
                for (int px = x; px < x + pw; ++px) trial.bits[py * width + px] = 1;
            FillResult after = fill_region(trial, sx, sy);
            int covered = 0;
            for (int py = y; py < y + PLATE_H; ++py)
                for (int px = x; px < x + pw; ++px) covered += before.filled[py * width + px];
            // A few pixels shut in between the plate and the border are let go: they are set
            // solid below, and the plate and the border then meet.
            if (after.pixels < before.pixels - covered - POCKET || after.escaped) continue;
            draw_plate(out, number, x, y);
            for (int py = y; py < y + PLATE_H; ++py)
                for (int px = x; px < x + pw; ++px) plate[py * width + px] = 1;
            placed = true;
            break;
        }
        if (!placed)
            return refuse(path, labels[c].line,
                          "no room for the number of country " + std::to_string(number) +
                              " clear of its borders and its seed") == 0;
    }

    // Fill every seed; land of a country that its seed cannot reach (slivers cut off by
    // the borders) is set solid, so no clear pocket is left that marking would miss. The
    // digits are the only clear pixels the fill leaves.
    std::vector<unsigned char> reached(n, 0);
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        int sx = country_pos[c].x, sy = country_pos[c].y;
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
        if (kind[i] == 1 && !out.bits[i] && !reached[i] && !plate[i]) out.bits[i] = 1;
    return true;
}
