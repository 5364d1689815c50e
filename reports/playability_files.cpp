// The playability report's CSV file and plot.
#include "reports/playability_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "frame/sjis.h"
#include "reports/scripted_player.h"

// Indexed by the temper number of a game; the order has to match the bits that --tempers sets, bit
// 0 for cautious and bit 1 for aggressive.
const char* const playability_temper_names[PLAYABILITY_TEMPER_COUNT] = {"cautious", "aggressive"};

namespace {

void put_name(std::FILE* out, int busho) {
    char name[64];
    sjis_to_utf8(busho_name(busho).s, name, sizeof name);
    // A name never holds a comma or a quote in a scenario's 16 bytes of Shift-JIS names, but a
    // field is quoted all the same when it does.
    bool quote = false;
    // Comparing single bytes is enough: in UTF-8 every byte of a longer character is 0x80 or
    // above, so none can pass for a comma or a quote.
    for (const char* p = name; *p; ++p) quote = quote || *p == ',' || *p == '"';
    if (!quote) {
        std::fputs(name, out);
        return;
    }
    std::fputc('"', out);
    for (const char* p = name; *p; ++p) {
        // A quote inside a quoted field is doubled, as CSV asks: a"b is written as "a""b".
        if (*p == '"') std::fputc('"', out);
        std::fputc(*p, out);
    }
    std::fputc('"', out);
}

// The panels span LEFT to RIGHT; the 60 units before them hold the axis numbers and the 200 after
// them the labels at the ends of the lines.
constexpr int WIDTH = 880, LEFT = 60, RIGHT = 680;
const char* const STRATEGY_COLOURS[STRATEGY_COUNT] = {"#d62728", "#2ca02c", "#1f77b4"};

// Turns years and values into picture coordinates for one chart. max has to be above 0, since y
// divides by it; plot_panels keeps it at 0.5 or more.
struct Panel {
    int top, bottom;
    double max;
    int count;  // years on the axis
    // The first year falls on LEFT and the last on RIGHT: with count 301, t = 150 gives 60 + 150 *
    // 620 / 300 = 370. A single year has no span to divide by and stays at LEFT.
    double x(int t) const { return count <= 1 ? LEFT : LEFT + static_cast<double>(t) * (RIGHT - LEFT) / (count - 1); }
    // SVG's y grows downwards, so values are taken off the bottom: from 230 up to 90 with max 20,
    // the value 5 lies at 230 - 5 * 140 / 20 = 195.
    double y(double v) const { return bottom - v * (bottom - top) / max; }
};

void frame(std::FILE* out, const Panel& p, const char* title, int first_year, double ystep) {
    std::fprintf(out, "<text x=\"%d\" y=\"%d\" font-size=\"14\">%s</text>\n", LEFT, p.top - 10, title);
    std::fprintf(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"#888\"/>\n", LEFT,
                 p.top, RIGHT - LEFT, p.bottom - p.top);
    // The small allowance keeps the line at max itself from being lost to rounding. A max that is
    // no multiple of the step gets no line at the top: 2.5 with step 1 has lines at 0, 1 and 2.
    for (int k = 0; k * ystep <= p.max + 1e-9; ++k) {
        double v = k * ystep;
        std::fprintf(out, "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", LEFT, p.y(v), RIGHT,
                     p.y(v));
        std::fprintf(out, "<text x=\"%d\" y=\"%.1f\" font-size=\"11\" text-anchor=\"end\">%g</text>\n", LEFT - 6,
                     p.y(v) + 4, v);
    }
    // Keeps the year numbers from running into each other: 300 years get a step of 50 and six
    // numbers, 40 years a step of 10 and four.
    int step = p.count > 150 ? 50 : p.count > 60 ? 20 : p.count > 20 ? 10 : 5;
    for (int t = 0; t < p.count; t += step)
        std::fprintf(out, "<text x=\"%.1f\" y=\"%d\" font-size=\"11\" text-anchor=\"middle\">%d</text>\n", p.x(t),
                     p.bottom + 16, first_year + t);
}

// The place in v is the year counted from the panel's first, so a vector shorter than the axis
// gives a line that stops partway.
void polyline(std::FILE* out, const Panel& p, const std::vector<double>& v, const char* colour, double width,
              const char* dash = nullptr) {
    if (v.empty()) return;
    std::fprintf(out, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"%.1f\"", colour, width);
    if (dash) std::fprintf(out, " stroke-dasharray=\"%s\"", dash);
    std::fputs(" points=\"", out);
    for (size_t t = 0; t < v.size(); ++t)
        std::fprintf(out, "%s%.1f,%.1f", t ? " " : "", p.x(static_cast<int>(t)), p.y(v[t]));
    std::fputs("\"/>\n", out);
}

// The 4 added to y lowers the baseline so that the text sits about level with the line's end. The
// text goes into the markup as it is, so it must hold no < or &.
void label(std::FILE* out, double y, const char* colour, const char* text) {
    std::fprintf(out, "<text x=\"%d\" y=\"%.1f\" font-size=\"12\" fill=\"%s\">%s</text>\n", RIGHT + 8, y + 4, colour, text);
}

// The q-quantile (0-1) of each year's values over the games; a game decided early keeps its
// last state.
std::vector<double> quantile(const PlayabilityRecord& r, const std::vector<int16_t> PlayabilityComputerGame::*field,
                             double q) {
    std::vector<double> out(static_cast<size_t>(r.years), 0.0);
    std::vector<int> values;
    for (int t = 0; t < r.years; ++t) {
        values.clear();
        for (const PlayabilityComputerGame& g : r.computer) {
            const std::vector<int16_t>& v = g.*field;
            if (v.empty()) continue;
            // Past its end a game gives its last entry: one with 40 entries answers v[39] for t =
            // 100. Without this the later years would show only the games still undecided.
            values.push_back(v[static_cast<size_t>(std::min<int>(t, static_cast<int>(v.size()) - 1))]);
        }
        if (values.empty()) continue;
        std::sort(values.begin(), values.end());
        // The place is rounded down and nothing is interpolated: for 10 games, q = 0.25 gives 2.25
        // and takes the third smallest value, and q = 0.5 takes the fifth.
        out[static_cast<size_t>(t)] = values[static_cast<size_t>(q * (values.size() - 1))];
    }
    return out;
}

}  // namespace

// Two kinds of row share the header: a computer-only game has one row a year and leaves clan and
// player_countries empty, a scripted player's game has one row for its end and leaves clans,
// conquests and strong empty. A new column has to be added to both formats.
bool write_playability_csv(std::FILE* out, const PlayabilityRecord& r) {
    std::fputs("game,seed,strategy,clan,year,clans,conquests,strong,player_countries,temper\n", out);
    int number = 0;
    for (const PlayabilityComputerGame& g : r.computer) {
        ++number;
        // The length of standing rules the rows; changes and strong are read at the same places
        // and must be at least as long.
        for (size_t t = 0; t < g.standing.size(); ++t)
            std::fprintf(out, "%d,%d,computer,,%d,%d,%d,%d,,%s\n", number, g.seed, r.first_year + static_cast<int>(t),
                         g.standing[t], g.changes[t], g.strong[t], playability_temper_names[g.temper]);
    }
    for (const PlayabilityPlayerGame& p : r.players) {
        // The numbering runs on from the computer-only games, so a game number is unique within
        // the file: after 256 of them the first player's game is 257.
        std::fprintf(out, "%d,%d,%s,", ++number, p.seed, strategy_names[p.strategy]);
        put_name(out, r.clans[p.clan]);
        std::fprintf(out, ",%d,,,,%d,%s\n", p.game.end_year, p.game.countries, playability_temper_names[p.temper]);
    }
    return !std::ferror(out);
}

namespace {

// One temper's panels, `off` below the picture's top: the record holds that temper's games
// only. `heading` is null when the record names no temper.
void plot_panels(std::FILE* out, const PlayabilityRecord& r, int off, bool player_panel, const char* heading) {
    if (heading)
        std::fprintf(out, "<text x=\"%d\" y=\"%d\" font-size=\"15\" font-weight=\"bold\">%s</text>\n", LEFT,
                     off + 52, heading);
    int player_years = 0;
    for (const PlayabilityPlayerGame& p : r.players) player_years = std::max(player_years, p.game.end_year - r.first_year);

    // The axis ends at the clan count rounded up to a multiple of 5: 38 clans give 42 / 5 * 5 =
    // 40, and 35 stay 35. The least is 5, which also keeps the scale above 0.
    Panel standing{off + 90, off + 230, static_cast<double>(std::max(5, (r.clan_count + 4) / 5 * 5)), r.years};
    frame(out, standing, "clans standing, computer-only games (median, quartiles dashed)", r.first_year, 5);
    // With no games quantile returns zeros, which would be drawn as if no clan were standing.
    if (!r.computer.empty()) {
        std::vector<double> median = quantile(r, &PlayabilityComputerGame::standing, 0.5);
        polyline(out, standing, quantile(r, &PlayabilityComputerGame::standing, 0.25), "#555", 1.0, "4 3");
        polyline(out, standing, quantile(r, &PlayabilityComputerGame::standing, 0.75), "#555", 1.0, "4 3");
        polyline(out, standing, median, "#111", 2.0);
        char text[32];
        std::snprintf(text, sizeof text, "%g clans", median.back());
        label(out, standing.y(median.back()), "#111", text);
    }

    // Conquests: the mean over the games of each year, as a ten-year moving average.
    std::vector<double> mean(static_cast<size_t>(r.years), 0.0), smooth(static_cast<size_t>(r.years), 0.0);
    // A game that stopped without a union drops out of the mean, while a united one stays in with
    // 0. If one game has 3 conquests in a year, a second is united and a third is over, the mean
    // is 3 / 2 = 1.5.
    for (int t = 0; t < r.years; ++t) {
        int n = 0;
        double sum = 0;
        for (const PlayabilityComputerGame& g : r.computer)
            if (t < static_cast<int>(g.changes.size())) {
                sum += g.changes[static_cast<size_t>(t)];
                ++n;
            } else if (g.united) {
                ++n;  // a united land changes no more hands
            }
        mean[static_cast<size_t>(t)] = n ? sum / n : 0.0;
    }
    double top = 0.5;
    for (int t = 0; t < r.years; ++t) {
        double sum = 0;
        int n = 0;
        // The window is the year itself and up to nine before it; at t = 3 it holds four years. It
        // is never empty, so n is at least 1.
        for (int u = std::max(0, t - 9); u <= t; ++u, ++n) sum += mean[static_cast<size_t>(u)];
        smooth[static_cast<size_t>(t)] = sum / n;
        top = std::max(top, smooth[static_cast<size_t>(t)]);
    }
    // Rounds the top up to the next half: 1.3 becomes 1.5, and 2.2 becomes 2.5.
    Panel conquests{off + 300, off + 410, std::ceil(top * 2) / 2, r.years};
    frame(out, conquests, "conquests a year, computer-only games (mean, ten-year average)", r.first_year,
          conquests.max > 2 ? 1 : 0.5);
    polyline(out, conquests, smooth, "#111", 2.0);

    if (!player_panel) return;
    // Both the first and the last year need a point, so 30 years make 31.
    int count = std::max(2, player_years + 1);
    Panel alive{off + 480, off + 620, 100, count};
    frame(out, alive, "scripted players still holding a country (solid) and united (dashed), % of games",
          r.first_year, 25);
    for (int s = 0; s < STRATEGY_COUNT; ++s) {
        std::vector<double> v(static_cast<size_t>(count), 0.0), won(static_cast<size_t>(count), 0.0);
        int games = 0;
        for (const PlayabilityPlayerGame& p : r.players) {
            if (p.strategy != s) continue;
            ++games;
            for (int t = 0; t < count; ++t) {
                if (player_survived(p.game, t)) v[static_cast<size_t>(t)] += 1;
                // A united_year of 0 means no union. A game united 12 years in counts at t = 12
                // and in every year after it, so the dashed line never falls.
                if (p.game.united_year && p.game.united_year - r.first_year <= t) won[static_cast<size_t>(t)] += 1;
            }
        }
        // A strategy without games gets no line or label, and the percentages below have no zero
        // to divide by.
        if (!games) continue;
        // A game that ended sooner (the years ran out) ends its line there.
        int last = 0;
        for (const PlayabilityPlayerGame& p : r.players)
            if (p.strategy == s) last = std::max(last, p.game.end_year - r.first_year);
        v.resize(static_cast<size_t>(std::min(count, last + 1)));
        won.resize(v.size());
        for (double& x : v) x = 100.0 * x / games;
        for (double& x : won) x = 100.0 * x / games;
        polyline(out, alive, v, STRATEGY_COLOURS[s], 2.0);
        if (s == STRATEGY_CONQUER) polyline(out, alive, won, STRATEGY_COLOURS[s], 1.5, "6 3");
        // Labels of lines that end at the same height are spread by 14 units, to -14, 0 and +14
        // for the first three strategies, so the 12-unit text does not overlap.
        label(out, alive.y(v.back()) + 14.0 * s - 14, STRATEGY_COLOURS[s], strategy_names[s]);
    }
}

}  // namespace

bool write_playability_plot(std::FILE* out, const PlayabilityRecord& r) {
    // The tempers the record holds games of, each drawn as its own set of panels; a record of
    // no games at all still gets one set of empty panels.
    std::vector<int> tempers;
    for (int t = 0; t < PLAYABILITY_TEMPER_COUNT; ++t) {
        bool held = false;
        for (const PlayabilityComputerGame& g : r.computer) held = held || g.temper == t;
        for (const PlayabilityPlayerGame& p : r.players) held = held || p.temper == t;
        if (held) tempers.push_back(t);
    }
    const bool player_panel = !r.players.empty();
    // One set's full step down the picture: with the players' panel it ends at 620 and its year
    // numbers at 636, while the next set's heading stands at 610 + 52 = 662. Moving a panel in
    // plot_panels means adjusting these numbers.
    const int set_height = player_panel ? 610 : 420;
    const int height = static_cast<int>(std::max<size_t>(1, tempers.size())) * set_height + 50;
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", out);
    std::fprintf(out,
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
                 "font-family=\"sans-serif\">\n<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n",
                 WIDTH, height, WIDTH, height, WIDTH, height);
    std::fprintf(out, "<text x=\"%d\" y=\"24\" font-size=\"16\">Playability: %zu computer-only games of %d years, %zu "
                      "scripted players</text>\n", LEFT, r.computer.size(), r.years, r.players.size());
    if (tempers.empty()) plot_panels(out, r, 0, player_panel, nullptr);
    for (size_t i = 0; i < tempers.size(); ++i) {
        // Holds just the fields that plot_panels reads; a panel that needs another one, such as
        // clans, needs it copied here too.
        PlayabilityRecord one;
        one.first_year = r.first_year;
        one.years = r.years;
        one.clan_count = r.clan_count;
        for (const PlayabilityComputerGame& g : r.computer)
            if (g.temper == tempers[i]) one.computer.push_back(g);
        for (const PlayabilityPlayerGame& p : r.players)
            if (p.temper == tempers[i]) one.players.push_back(p);
        char heading[128];
        std::snprintf(heading, sizeof heading, "Against the %s computer: %zu computer-only games, %zu scripted players",
                      playability_temper_names[tempers[i]], one.computer.size(), one.players.size());
        // player_panel comes from the whole record, so each set takes the same height even when
        // one temper has no scripted players.
        plot_panels(out, one, static_cast<int>(i) * set_height, player_panel, heading);
    }
    std::fputs("</svg>\n", out);
    // The stream's error mark stays set once a write fails, so one look at the end covers the
    // writes before it.
    return !std::ferror(out);
}
