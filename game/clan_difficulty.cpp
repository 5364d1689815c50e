/*
 * Turns the scenario's difficulty file into lines of the message history. Both entry points read
 * the file afresh into a table of levels indexed by country, then hand entries to one printing
 * step. That step looks up the daimyo who sits in the country now, and prints nothing when there
 * is none or the file gave no level.
 */
#include "game/clan_difficulty.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/safe_read.h"
#include "files/shipped_scenarios.h"
#include "frame/text_history.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "text/text.h"

namespace {

constexpr size_t DIFFICULTY_FILE_LIMIT = 8 * 1024;
constexpr int LEVEL_COUNT = 4;
const char* const level_words[LEVEL_COUNT] = {"easy", "normal", "hard", "very-hard"};
const TextId level_texts[LEVEL_COUNT] = {T_DIFFICULTY_EASY, T_DIFFICULTY_NORMAL, T_DIFFICULTY_HARD,
                                         T_DIFFICULTY_VERY_HARD};

// levels[c]: the level of the clan whose home is country c, -1 when the file does not say.
bool read_levels(int (&levels)[COUNTRY_COUNT]) {
    for (int& l : levels) l = -1;
    // One byte longer than the read limit, so the terminator that strtok needs still fits after a
    // full read.
    static char bytes[DIFFICULTY_FILE_LIMIT + 1];
    size_t got = 0;
    if (read_file_bytes(SCENARIO_DIFFICULTY_FILE, bytes, DIFFICULTY_FILE_LIMIT, &got, nullptr,
                        DIFFICULTY_FILE_LIMIT) != READ_OK)
        return false;
    bytes[got] = 0;
    bool any = false;
    for (char* line = std::strtok(bytes, "\n"); line; line = std::strtok(nullptr, "\n")) {
        if (line[0] == '#') continue;
        char* rest = nullptr;
        long number = std::strtol(line, &rest, 10);
        if (rest == line || number < 1 || number > COUNTRY_COUNT) continue;
        while (*rest == ' ' || *rest == '\t') ++rest;
        // Stopping at \r lets lines with CRLF ends match; comparing the length too keeps "hardly"
        // from passing as "hard".
        size_t n = std::strcspn(rest, " \t\r#");
        for (int l = 0; l < LEVEL_COUNT; ++l)
            if (std::strlen(level_words[l]) == n && std::strncmp(rest, level_words[l], n) == 0) {
                // The file counts countries from 1, the table from 0: "3 hard" sets levels[2] to
                // 2. A later valid line for the same country replaces the earlier one.
                levels[number - 1] = l;
                any = true;
            }
    }
    // A file without one valid line counts as unreadable, so the callers add nothing, not even the
    // heading.
    return any;
}

// The clan's daimyo when he sits in country c, else -1.
int daimyo_at_home(int c) {
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].country == c && game.bushos[i].rank == RANK_DAIMYO) return i;
    return -1;
}

void note_one(int c, int level) {
    int daimyo = daimyo_at_home(c);
    if (daimyo < 0 || level < 0) return;
    history_add_textf("%2d %s %s: %s", c + 1, country_name(c).s, busho_name(daimyo).s, tr(level_texts[level]));
}

}  // namespace

void note_clan_difficulties() {
    int levels[COUNTRY_COUNT];
    if (!read_levels(levels)) return;
    history_add_text(tr(T_DIFFICULTY_HEADING));
    for (int c = 0; c < COUNTRY_COUNT; ++c) note_one(c, levels[c]);
}

void note_clan_difficulty(int c) {
    int levels[COUNTRY_COUNT];
    if (c < 0 || c >= COUNTRY_COUNT || !read_levels(levels)) return;
    note_one(c, levels[c]);
}
