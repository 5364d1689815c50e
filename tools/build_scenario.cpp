// Builds the initial-values file from the two readable tables of the scenario:
//   build_scenario [--names NAMES.txt] [--about ABOUT.txt] COUNTRIES.txt GENERALS.txt OUT.INI
// With --names every name is replaced by its line of that overlay (name_overlay.h) and
// nothing else changes, so a scenario in another language keeps the same figures.
// With --about the scenario's description (lines "key: value": name, year, title_ja,
// title_en, about_ja, about_en) gives its starting year, stored in the first country's first
// reserved word; 1560, the year every older file starts in, is stored as 0, which means it.
// The countries start as their own rulers under direct rule; the game recomputes the rulers
// from the daimyos when it reads the file. A country that names its clan (a tenth column: the
// number of the country whose daimyo rules it) is held by a castle lord for that daimyo, and
// its ruler is his slot: the game keeps a lordless country's ruler as the file gives it.
// Generals fill the slots from 0 upward and every slot after the last one is free (country -1).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tables/game_state.h"
#include "name_overlay.h"
#include "source_text.h"

namespace {

// The columns the screens give a name: a country's is printed in 10 (the status panel and
// the month's header), a general's in 16 (the lists, the panel, the battle's unit line).
// Only the overlay's names are held to them here; the Japanese ones keep the records' limits.
constexpr int COUNTRY_NAME_COLUMNS = 10;
constexpr int BUSHO_NAME_COLUMNS = 16;

NameOverlay overlay;
bool use_overlay = false;

Country out_countries[COUNTRY_COUNT];
Busho out_bushos[BUSHO_SLOTS];
int general_count = 0;

// The clan each country names (the shown number of the country whose daimyo rules it, 0 for
// none) and the line that names it.
int named_clan[COUNTRY_COUNT];
int named_clan_line[COUNTRY_COUNT];

// The countries the game itself ties to another's ruler when it reads a scenario (shown
// numbers: country, holder); a clan named for one of them must be the one the game gives it.
constexpr int FIXED_TIES[6][2] = {{5, 9}, {4, 2}, {7, 8}, {27, 20}, {26, 24}, {30, 24}};

constexpr long YEAR_FIRST = 1500, YEAR_LAST = 1700, YEAR_OF_ZERO = 1560;

int read_countries(const std::string& path) {
    SourceFile src;
    if (!read_source(path, src)) return refuse(path, 0, "cannot be read");
    int next = 0;
    for (const SourceLine& line : src.lines) {
        std::vector<std::string> w = split_words(line.text);
        if (w.size() != 9 && w.size() != 10)
            return refuse(path, line.number,
                          "expected 9 columns (number name gold rice town kokudaka loyalty "
                          "neighbours entry-sides) and an optional clan, found " +
                              std::to_string(w.size()));
        if (next >= COUNTRY_COUNT) return refuse(path, line.number, "more than 30 countries");
        long v;
        if (!parse_number(w[0], 1, 30, v) || v != next + 1)
            return refuse(path, line.number,
                          "country number " + w[0] + " out of order, expected " +
                              std::to_string(next + 1));
        Country& c = out_countries[next];
        std::memset(&c, 0, sizeof c);
        std::string sjis;
        if (!to_sjis(w[1], sjis)) return refuse(path, line.number, "name has no Shift-JIS form");
        if (sjis.size() > 19)
            return refuse(path, line.number, "name longer than 19 Shift-JIS bytes");
        if (use_overlay &&
            !english_name(overlay, w[1], COUNTRY_NAME_COLUMNS, false, path, line.number, sjis))
            return 1;
        std::memcpy(c.name, sjis.data(), sjis.size());
        int16_t* figures[5] = {&c.gold, &c.rice, &c.town, &c.kokudaka, &c.loyalty};
        for (int k = 0; k < 5; ++k) {
            if (!parse_number(w[2 + k], 1, 999, v))
                return refuse(path, line.number, "figure '" + w[2 + k] + "' not in 1-999");
            *figures[k] = static_cast<int16_t>(v);
        }
        std::string list;
        std::string item;
        int count = 0;
        std::string text = w[7] + ",";
        for (char ch : text) {
            if (ch != ',') {
                item += ch;
                continue;
            }
            if (!parse_number(item, 1, 30, v))
                return refuse(path, line.number, "neighbour '" + item + "' not a country 1-30");
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02ld", v);
            list += pair;
            ++count;
            item.clear();
        }
        if (count > 9) return refuse(path, line.number, "more than nine neighbours");
        if (w[8].size() != static_cast<size_t>(count))
            return refuse(path, line.number, "one entry letter per neighbour is needed");
        for (char ch : w[8])
            if (ch != 'W' && ch != 'N' && ch != 'E' && ch != 'S')
                return refuse(path, line.number,
                              std::string("entry letter '") + ch + "' is not W, N, E or S");
        std::memcpy(c.neighbors, list.data(), list.size());
        std::memcpy(c.entry_sides, w[8].data(), w[8].size());
        c.is_player = 0;
        c.ruler = static_cast<int16_t>(next);
        c.control = CONTROL_DIRECT;
        named_clan[next] = 0;
        if (w.size() == 10) {
            if (!parse_number(w[9], 1, 30, v) || v == next + 1)
                return refuse(path, line.number, "clan '" + w[9] + "' is not another country 1-30");
            named_clan[next] = static_cast<int>(v);
            named_clan_line[next] = line.number;
        }
        ++next;
    }
    if (next != COUNTRY_COUNT)
        return refuse(path, 0, "holds " + std::to_string(next) + " countries, not 30");
    return 0;
}

int read_generals(const std::string& path) {
    SourceFile src;
    if (!read_source(path, src)) return refuse(path, 0, "cannot be read");
    std::memset(out_bushos, 0, sizeof out_bushos);
    for (Busho& b : out_bushos) b.country = COUNTRY_NONE;
    int next = 0;
    for (const SourceLine& line : src.lines) {
        std::vector<std::string> w = split_words(line.text);
        if (w.size() < 9)
            return refuse(path, line.number,
                          "expected country rank name politics combat charisma soldiers "
                          "training unit");
        if (next >= BUSHO_MAX) return refuse(path, line.number, "more than 200 generals");
        Busho& b = out_bushos[next];
        long v;
        if (!parse_number(w[0], 1, 30, v))
            return refuse(path, line.number, "country '" + w[0] + "' not in 1-30");
        b.country = static_cast<int16_t>(v - 1);
        if (w[1] == "大名") b.rank = RANK_DAIMYO;
        else if (w[1] == "城主") b.rank = RANK_LORD;
        else if (w[1] == "武将") b.rank = RANK_GENERAL;
        else return refuse(path, line.number, "rank '" + w[1] + "' is not 大名, 城主 or 武将");
        // The name is every word between the rank and the six figures, joined by one blank.
        std::string name;
        for (size_t k = 2; k + 6 < w.size(); ++k) name += (name.empty() ? "" : " ") + w[k];
        std::string sjis;
        if (!to_sjis(name, sjis))
            return refuse(path, line.number, "name '" + name + "' has no Shift-JIS form");
        if (sjis.size() > 16)
            return refuse(path, line.number,
                          "name '" + name + "' is " + std::to_string(sjis.size()) +
                              " Shift-JIS bytes, more than 16");
        if (use_overlay &&
            !english_name(overlay, name, BUSHO_NAME_COLUMNS, true, path, line.number, sjis))
            return 1;
        std::memcpy(b.name, sjis.data(), sjis.size());
        const size_t f = w.size() - 6;
        int16_t* figures[5] = {&b.politics, &b.combat, &b.charisma, &b.soldiers, &b.training};
        for (int k = 0; k < 5; ++k) {
            if (!parse_number(w[f + k], 1, 100, v))
                return refuse(path, line.number, "figure '" + w[f + k] + "' not in 1-100");
            *figures[k] = static_cast<int16_t>(v);
        }
        const std::string& unit = w[f + 5];
        if (unit == "騎馬") b.unit_type = UNIT_CAVALRY;
        else if (unit == "足軽") b.unit_type = UNIT_FOOT;
        else if (unit == "鉄砲") b.unit_type = UNIT_GUN;
        else return refuse(path, line.number, "unit '" + unit + "' is not 騎馬, 足軽 or 鉄砲");
        b.action = b.politics;
        ++next;
    }
    general_count = next;
    return 0;
}

// The slot of the daimyo who rules a country on reading: the last daimyo standing in it, as
// the game finds him; -1 when none does.
int daimyo_of(int country) {
    int found = -1;
    for (int i = 0; i < general_count; ++i)
        if (out_bushos[i].rank == RANK_DAIMYO && out_bushos[i].country == country) found = i;
    return found;
}

// Every named clan becomes its daimyo's slot; a clan the game would override is refused.
int resolve_clans(const std::string& path) {
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        if (named_clan[c] == 0) continue;
        int line = named_clan_line[c];
        if (daimyo_of(c) >= 0)
            return refuse(path, line, "names a clan but has a daimyo of its own, who rules it");
        for (const auto& t : FIXED_TIES)
            if (t[0] == c + 1 && t[1] != named_clan[c])
                return refuse(path, line, "names clan " + std::to_string(named_clan[c]) +
                                              ", but the game ties it to country " + std::to_string(t[1]));
        // A clan named through a country that is itself held for another (阿波讃岐 through
        // 摂津 when a castle lord holds 摂津) is that other's.
        int holder = named_clan[c] - 1, daimyo = daimyo_of(holder);
        for (int step = 0; daimyo < 0 && named_clan[holder] != 0 && step < COUNTRY_COUNT; ++step) {
            holder = named_clan[holder] - 1;
            daimyo = daimyo_of(holder);
        }
        if (daimyo < 0)
            return refuse(path, line, "names clan " + std::to_string(named_clan[c]) +
                                          ", where no daimyo stands");
        out_countries[c].ruler = static_cast<int16_t>(daimyo);
    }
    return 0;
}

// The starting year from the scenario's description; every key it must give is asked for.
int read_about(const std::string& path) {
    std::ifstream in(path);
    if (!in) return refuse(path, 0, "cannot be read");
    const char* const keys[] = {"name", "year", "title_ja", "title_en", "about_ja", "about_en"};
    bool seen[6] = {};
    std::string text;
    int number = 0;
    long year = 0;
    while (std::getline(in, text)) {
        ++number;
        if (text.empty() || text[0] == '#') continue;
        size_t colon = text.find(": ");
        int k = 0;
        while (k < 6 && (colon == std::string::npos || text.compare(0, colon, keys[k]) != 0)) ++k;
        if (k == 6) return refuse(path, number, "expected 'key: value' with a key among name, year, "
                                                "title_ja, title_en, about_ja, about_en");
        if (seen[k]) return refuse(path, number, std::string("a second ") + keys[k]);
        seen[k] = true;
        std::string value = text.substr(colon + 2);
        if (value.empty()) return refuse(path, number, std::string(keys[k]) + " is empty");
        if (k == 1 && !parse_number(value, YEAR_FIRST, YEAR_LAST, year))
            return refuse(path, number, "year '" + value + "' not in 1500-1700");
    }
    for (int k = 0; k < 6; ++k)
        if (!seen[k]) return refuse(path, 0, std::string("gives no ") + keys[k]);
    out_countries[0].reserved[0] = static_cast<int16_t>(year == YEAR_OF_ZERO ? 0 : year);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string about;
    while (args.size() > 3 && (args[0] == "--names" || args[0] == "--about")) {
        if (args[0] == "--names") {
            if (!read_name_overlay(args[1], overlay)) return 1;
            use_overlay = true;
        } else {
            about = args[1];
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: build_scenario [--names NAMES] [--about ABOUT] COUNTRIES GENERALS OUT\n");
        return 2;
    }
    if (read_countries(args[0]) != 0) return 1;
    if (read_generals(args[1]) != 0) return 1;
    if (resolve_clans(args[0]) != 0) return 1;
    if (!about.empty() && read_about(about) != 0) return 1;
    std::ofstream out(args[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(out_countries), sizeof out_countries);
    out.write(reinterpret_cast<const char*>(out_bushos), sizeof out_bushos);
    if (!out) return refuse(args[2], 0, "cannot be written");
    return 0;
}
