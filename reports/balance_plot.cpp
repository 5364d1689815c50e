// The balance report's picture: how the land was shared out year by year, as an SVG file that
// any browser shows. Two panels on one time axis: the countries each of the greatest clans
// held (the median over the games), and the number of clans still standing.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "reports/balance_history.h"
#include "frame/sjis.h"

namespace {

constexpr int WIDTH = 880, HEIGHT = 620;
constexpr int LEFT = 60, RIGHT = 680;          // the plotting area; names go right of it
constexpr int TOP1 = 60, BOTTOM1 = 380;        // countries per clan
constexpr int TOP2 = 450, BOTTOM2 = 570;       // clans standing
constexpr int NAMED_CLANS = 8;
const char* const COLOURS[NAMED_CLANS] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                          "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};

// Text for an SVG element or attribute, UTF-8 in, with the five markup characters escaped.
void put_text(std::FILE* out, const char* text) {
    for (const char* p = text; *p; ++p) {
        switch (*p) {
            case '&': std::fputs("&amp;", out); break;
            case '<': std::fputs("&lt;", out); break;
            case '>': std::fputs("&gt;", out); break;
            case '"': std::fputs("&quot;", out); break;
            case '\'': std::fputs("&apos;", out); break;
            default: std::fputc(*p, out);
        }
    }
}

// The year by year medians over the finished games. A game decided early keeps its last
// state in the years after it: a united land stays united.
struct Series {
    int first = 0, count = 0;                // years first .. first + count - 1
    std::vector<int> countries[COUNTRY_COUNT];  // by clan
    std::vector<int> standing;               // clans holding a country
};

Series medians(const BalanceRecord& r) {
    Series s;
    s.first = r.first_year;
    s.count = r.years;
    for (int i = 0; i < r.runs; ++i)
        if (r.finished[i] && !r.history[i].empty()) s.count = std::max(s.count, r.history[i].back().year - s.first + 1);
    std::vector<const BalanceYear*> at;  // each finished game's state in the year being summed
    std::vector<size_t> next;
    std::vector<const std::vector<BalanceYear>*> games;
    for (int i = 0; i < r.runs; ++i)
        if (r.finished[i] && !r.history[i].empty()) games.push_back(&r.history[i]);
    at.assign(games.size(), nullptr);
    next.assign(games.size(), 0);
    std::vector<int> values(games.size());
    for (int k = 0; k < r.clan_count; ++k) s.countries[k].assign(static_cast<size_t>(s.count), 0);
    s.standing.assign(static_cast<size_t>(s.count), 0);
    for (int t = 0; t < s.count; ++t) {
        int year = s.first + t;
        int n = 0;
        for (size_t g = 0; g < games.size(); ++g) {
            const std::vector<BalanceYear>& h = *games[g];
            while (next[g] < h.size() && h[next[g]].year <= year) at[g] = &h[next[g]++];
        }
        for (int k = 0; k <= r.clan_count; ++k) {
            n = 0;
            for (const BalanceYear* y : at) {
                if (!y) continue;
                if (k < r.clan_count) {
                    values[static_cast<size_t>(n++)] = y->countries[k];
                } else {
                    int standing = 0;
                    for (int c = 0; c < r.clan_count; ++c) standing += y->countries[c] > 0;
                    values[static_cast<size_t>(n++)] = standing;
                }
            }
            int m = balance_median(values.data(), n);
            if (k < r.clan_count) s.countries[k][static_cast<size_t>(t)] = m;
            else s.standing[static_cast<size_t>(t)] = m;
        }
    }
    return s;
}

// A step for the axis marks that gives at most about `most` of them.
int nice_step(int span, int most) {
    const int steps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000};
    for (int step : steps)
        if (span / step <= most) return step;
    return 10000;
}

struct Panel {
    int top, bottom, max;
    double y(int v) const { return bottom - static_cast<double>(v) * (bottom - top) / max; }
};

double x_of(const Series& s, int t) {
    return s.count <= 1 ? LEFT : LEFT + static_cast<double>(t) * (RIGHT - LEFT) / (s.count - 1);
}

void axes(std::FILE* out, const Series& s, const Panel& p, const char* title) {
    std::fprintf(out, "<text x=\"%d\" y=\"%d\" font-size=\"14\">", LEFT, p.top - 10);
    put_text(out, title);
    std::fputs("</text>\n", out);
    std::fprintf(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"#888\"/>\n", LEFT,
                 p.top, RIGHT - LEFT, p.bottom - p.top);
    int ystep = nice_step(p.max, 6);
    for (int v = 0; v <= p.max; v += ystep) {
        double y = p.y(v);
        std::fprintf(out, "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", LEFT, y, RIGHT, y);
        std::fprintf(out, "<text x=\"%d\" y=\"%.1f\" font-size=\"11\" text-anchor=\"end\">%d</text>\n", LEFT - 6,
                     y + 4, v);
    }
    int xstep = nice_step(s.count, 10);
    for (int year = (s.first + xstep - 1) / xstep * xstep; year < s.first + s.count; year += xstep) {
        double x = x_of(s, year - s.first);
        std::fprintf(out, "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#888\"/>\n", x, p.bottom, x,
                     p.bottom + 4);
        std::fprintf(out, "<text x=\"%.1f\" y=\"%d\" font-size=\"11\" text-anchor=\"middle\">%d</text>\n", x,
                     p.bottom + 16, year);
    }
}

void line(std::FILE* out, const Series& s, const Panel& p, const std::vector<int>& v, const char* colour,
          double width) {
    std::fprintf(out, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"%.1f\" points=\"", colour, width);
    for (int t = 0; t < s.count; ++t)
        std::fprintf(out, "%s%.1f,%.1f", t ? " " : "", x_of(s, t), p.y(v[static_cast<size_t>(t)]));
    std::fputs("\"/>\n", out);
}

}  // namespace

bool write_balance_plot(std::FILE* out, const BalanceRecord& r) {
    int finished = 0;
    for (int i = 0; i < r.runs; ++i) finished += r.finished[i];
    Series s = medians(r);

    // The greatest clans: the highest median at any time, the scenario's order on a tie.
    int order[COUNTRY_COUNT], peak[COUNTRY_COUNT];
    int top = 1;
    for (int k = 0; k < r.clan_count; ++k) {
        order[k] = k;
        peak[k] = 0;
        for (int v : s.countries[k]) peak[k] = std::max(peak[k], v);
        top = std::max(top, peak[k]);
    }
    std::stable_sort(order, order + r.clan_count, [&](int a, int b) { return peak[a] > peak[b]; });
    int named = 0;
    while (named < r.clan_count && named < NAMED_CLANS && peak[order[named]] > 0) ++named;

    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", out);
    std::fprintf(out,
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
                 "font-family=\"sans-serif\">\n",
                 WIDTH, HEIGHT, WIDTH, HEIGHT);
    std::fprintf(out, "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", WIDTH, HEIGHT);
    std::fprintf(out,
                 "<text x=\"%d\" y=\"24\" font-size=\"16\">Balance: %d of %d games of %d years from %d, medians "
                 "over the games</text>\n",
                 LEFT, finished, r.runs, r.years, r.first_year);

    Panel held{TOP1, BOTTOM1, (top + 4) / 5 * 5};
    axes(out, s, held, "countries held by each clan (the greatest named)");
    if (s.count > 0) {
        // The others first, faint, so that the named lines are drawn over them.
        for (int n = named; n < r.clan_count; ++n) line(out, s, held, s.countries[order[n]], "#ccc", 1.0);
        for (int n = named - 1; n >= 0; --n) line(out, s, held, s.countries[order[n]], COLOURS[n], 2.0);
        // Each name beside the end of its line, moved apart where the lines end close together.
        double at[NAMED_CLANS];
        int by_height[NAMED_CLANS];
        for (int n = 0; n < named; ++n) {
            at[n] = held.y(s.countries[order[n]].back()) + 4;
            by_height[n] = n;
        }
        std::stable_sort(by_height, by_height + named, [&](int a, int b) { return at[a] < at[b]; });
        for (int m = 1; m < named; ++m)
            at[by_height[m]] = std::max(at[by_height[m]], at[by_height[m - 1]] + 14);
        for (int n = 0; n < named; ++n) {
            char name[64];
            sjis_to_utf8(busho_name(r.clans[order[n]]).s, name, sizeof name);
            std::fprintf(out, "<text x=\"%d\" y=\"%.1f\" font-size=\"12\" fill=\"%s\">", RIGHT + 8, at[n], COLOURS[n]);
            put_text(out, name);
            std::fprintf(out, " (%d)</text>\n", s.countries[order[n]].back());
        }
    }

    Panel standing{TOP2, BOTTOM2, std::max(1, (r.clan_count + 4) / 5 * 5)};
    axes(out, s, standing, "clans still holding a country");
    if (s.count > 0) {
        line(out, s, standing, s.standing, "#333", 2.0);
        std::fprintf(out, "<text x=\"%d\" y=\"%.1f\" font-size=\"12\">%d clans</text>\n", RIGHT + 8,
                     standing.y(s.standing.back()) + 4, s.standing.back());
    } else {
        std::fprintf(out, "<text x=\"%d\" y=\"%d\" font-size=\"14\">no game ran to its end</text>\n", LEFT + 20,
                     TOP1 + 40);
    }
    std::fputs("</svg>\n", out);
    return !std::ferror(out);
}
