/*
 * Builds scenarios in memory, turns them into the bytes of a scenario file and back, runs the
 * editor on a directory and picks rows out of the screen it leaves. Tests change a copy of the
 * scenario the way the editor should and compare its bytes with the saved file, so all slots, free
 * ones included, get known contents. The country table comes through the global game state, which
 * building a scenario overwrites.
 */
#include "tests/editor/editor_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tables/scenario_file.h"
#include "tables/world.h"

namespace {

void set_name(char (&field)[20], const char* text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text, std::min(std::strlen(text), sizeof field - 1));
}

// The odd figures show whether a free slot was touched: slot 40 gets politics 1040 and action
// 2040.
void fill_free_slots(Scenario& s, int from) {
    for (int i = from; i < BUSHO_SLOTS; ++i) {
        Busho& b = s.bs[i];
        std::memset(&b, 0, sizeof b);
        set_name(b.name, "free");
        b.politics = static_cast<int16_t>(1000 + i);
        b.action = static_cast<int16_t>(2000 + i);
        b.rank = 7;
        b.country = COUNTRY_NONE;
    }
}

void set_busho(Busho& b, int slot, const char* name, int country, int16_t rank) {
    std::memset(&b, 0, sizeof b);
    set_name(b.name, name);
    b.politics = static_cast<int16_t>(10 + slot);
    b.combat = static_cast<int16_t>(11 + slot);
    b.charisma = static_cast<int16_t>(12 + slot);
    b.soldiers = static_cast<int16_t>(13 + slot);
    b.training = static_cast<int16_t>(14 + slot);
    b.country = static_cast<int16_t>(country);
    b.rank = rank;
    b.action = static_cast<int16_t>(300 + slot);
    b.unit_type = static_cast<int16_t>(slot % 3);
}

// The busho slots are still unset here; the caller must fill all of them, used and free.
Scenario base() {
    Scenario s;
    load_builtin_countries();
    std::memcpy(s.cs, game.countries, sizeof s.cs);
    return s;
}

}  // namespace

Scenario sample_scenario() {
    Scenario s = base();
    int slot = 0;
    char name[20];
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        std::snprintf(name, sizeof name, "Lord%d", c + 1);
        set_busho(s.bs[slot], slot, name, c, c < 24 ? RANK_DAIMYO : RANK_LORD);
        ++slot;
        if (c % 3 == 0) {
            std::snprintf(name, sizeof name, "Gen%d", c + 1);
            set_busho(s.bs[slot], slot, name, c, RANK_GENERAL);
            ++slot;
        }
    }
    fill_free_slots(s, slot);
    return s;
}

// n must not exceed BUSHO_SLOTS. Past 30 the countries start over, so the list is no longer
// sorted: slot 30 holds Lord31 of country 0.
Scenario short_scenario(int n) {
    Scenario s = base();
    char name[20];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "Lord%d", i + 1);
        set_busho(s.bs[i], i, name, i % COUNTRY_COUNT, RANK_DAIMYO);
    }
    fill_free_slots(s, n);
    return s;
}

int busho_count(const Scenario& s) {
    for (int i = 0; i < BUSHO_SLOTS; ++i)
        if (s.bs[i].country == COUNTRY_NONE) return i;
    return BUSHO_SLOTS;
}

std::string scenario_bytes(const Scenario& s) {
    std::string out(SCENARIO_FILE_SIZE, '\0');
    std::memcpy(out.data(), s.cs, sizeof s.cs);
    std::memcpy(out.data() + sizeof s.cs, s.bs, sizeof s.bs);
    return out;
}

// Short input leaves the rest zero, which reads as country 0 and not as a free slot; surplus bytes
// are ignored.
Scenario scenario_from_bytes(const std::string& bytes) {
    Scenario s;
    std::memset(&s, 0, sizeof s);
    size_t n = std::min(bytes.size(), sizeof s.cs + sizeof s.bs);
    std::memcpy(reinterpret_cast<char*>(s.cs), bytes.data(), std::min(n, sizeof s.cs));
    if (n > sizeof s.cs) std::memcpy(reinterpret_cast<char*>(s.bs), bytes.data() + sizeof s.cs, n - sizeof s.cs);
    return s;
}

// Only the used slots are sorted, since the -1 of the free ones would bring them to the front. The
// sorted copy is written back around each slot's action.
void sort_by_country(Scenario& s) {
    int n = busho_count(s);
    std::vector<Busho> list(s.bs, s.bs + n);
    std::stable_sort(list.begin(), list.end(),
                     [](const Busho& a, const Busho& b) { return a.country < b.country; });
    for (int i = 0; i < n; ++i) {
        int16_t action = s.bs[i].action;
        s.bs[i] = list[static_cast<size_t>(i)];
        s.bs[i].action = action;
    }
}

// REDIZ.INI must already be in dir; the tests write it before the call.
RunResult run_editor(const std::string& dir, const std::string& keys,
                     const std::vector<std::string>& args, const std::vector<std::string>& options) {
    HeadlessRun run;
    run.program = REDIZ_EDIT_BIN;
    run.dir = dir;
    run.keys = keys;
    run.args = args;
    run.options = options;
    return run_headless(run);
}

// Rows count from 0, and the result's length is in bytes, not columns: a kanji takes three bytes
// but two columns.
std::string row_of(const std::string& screen, int row) {
    size_t pos = 0;
    for (int r = 0; r < row; ++r) {
        pos = screen.find('\n', pos);
        if (pos == std::string::npos) return "";
        ++pos;
    }
    size_t end = screen.find('\n', pos);
    return screen.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
}

std::string rows_of(const std::string& screen, int first, int last) {
    std::string out;
    for (int r = first; r <= last; ++r) out += row_of(screen, r) + "\n";
    return out;
}

// %d skips the blanks before the number, so a row starting " 40" gives 40.
int index_on_row(const std::string& screen, int row) {
    int i = -1;
    if (std::sscanf(row_of(screen, row).c_str(), "%d", &i) != 1) return -1;
    return i;
}

bool starts_with(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
