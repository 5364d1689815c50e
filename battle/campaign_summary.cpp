// The campaign's summary: its years, each player's countries year by year as a bar of marks
// (the history and the log are text, on every host), the wars fought and won and the generals
// gained and lost; and the same year by year as CSV.
#include "battle/campaign_summary.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/campaign_record.h"
#include "files/safe_write.h"
#include "frame/sjis.h"
#include "frame/text_history.h"
#include "tables/game_state.h"
#include "text/text.h"

namespace {

// A count of 0 gives an empty string, so a year in which the clan held nothing still gets its
// line, with no marks after the number.
std::string bar(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += tr(T_SUMMARY_BAR);
    return s;
}

// One player's part: totals, then the countries year by year, years of the same count in one
// line.
void summarise_player(int p) {
    if (game.players > 1) history_add_textf(tr(T_SUMMARY_PLAYER), p);
    int wars = 0, won = 0, gained = 0, lost = 0;
    for (int y = 0; y < world.campaign.years; ++y) {
        const CampaignYear& r = world.campaign.table[y][p];
        wars += r.wars;
        won += r.won;
        gained += r.gained;
        lost += r.lost;
    }
    history_add_textf(tr(T_SUMMARY_WARS), wars, won);
    history_add_textf(tr(T_SUMMARY_GENERALS), gained, lost);
    history_add_text(tr(T_SUMMARY_HELD_HEAD));
    // The loop has no step of its own: y jumps past the run just printed. With 2, 2 and 3
    // countries held from 1560, last stops at index 1, giving one line for 1560 to 1561 and then a
    // single-year line for 1562.
    for (int y = 0; y < world.campaign.years;) {
        int held = world.campaign.table[y][p].held, last = y;
        while (last + 1 < world.campaign.years && world.campaign.table[last + 1][p].held == held) ++last;
        int first_year = world.campaign.start_year + y, last_year = world.campaign.start_year + last;
        std::string b = bar(held);
        if (last == y) history_add_textf(tr(T_SUMMARY_HELD_YEAR), first_year, held, b.c_str());
        else history_add_textf(tr(T_SUMMARY_HELD_YEARS), first_year, last_year, held, b.c_str());
        y = last + 1;
    }
}

void write_csv() {
    // Allows 48 bytes for a row and 128 for the header, which takes 85. A row such as
    // "1,1560,12,3,2,5,1,start" needs 24 with its newline.
    static char text[CAMPAIGN_YEARS * PLAYERS_MAX * 48 + 128];
    int n = campaign_summary_csv(text, sizeof text);
    WriteChunk chunk = {text, static_cast<size_t>(n)};
    if (write_file_safely(world.modes.campaign_summary_path, &chunk, 1)) return;
    char shown[512];
    utf8_to_sjis(world.modes.campaign_summary_path, shown, sizeof shown);
    history_add_textf(tr(T_SUMMARY_CSV_FAILED), shown);
}

}  // namespace

// Returns the length without the closing zero; cap must be above 0. snprintf reports the length it
// wanted, so n may pass cap: with cap 100, the 85-byte header and a 24-byte row make n 109. The
// test n < cap then stops further rows, keeping cap - n positive, and the return value is cut to
// 99.
int campaign_summary_csv(char* out, int cap) {
    int n = std::snprintf(out, static_cast<size_t>(cap),
                          "player,year,countries_held,wars,wars_won,generals_gained,generals_lost,recorded_from\n");
    const char* from = world.campaign.loaded ? "load" : "start";
    for (int p = 1; p <= game.players && p <= PLAYERS_MAX; ++p)
        for (int y = 0; y < world.campaign.years && n < cap; ++y) {
            const CampaignYear& r = world.campaign.table[y][p];
            n += std::snprintf(out + n, static_cast<size_t>(cap - n), "%d,%d,%d,%d,%d,%d,%d,%s\n", p,
                               world.campaign.start_year + y, r.held, r.wars, r.won, r.gained, r.lost, from);
        }
    return n < cap ? n : cap - 1;
}

void campaign_summary_at_end() {
    if (game.computer_only_play || world.campaign.start_year == 0) return;
    // An ending runs inside apply_war_result, before fight_war reaches its own call, so the last
    // war has to be closed here before the totals are read. That later call then finds no war
    // pending and returns.
    campaign_war_ends();
    campaign_note_now();
    history_add_text(tr(T_SUMMARY_TITLE));
    // Counting in months absorbs a negative month difference: from month 10 of 1560 to month 2 of
    // 1563 is 36 - 8 = 28, shown as 2 years and 4 months.
    int months = (game.year - world.campaign.start_year) * 12 + (game.month - world.campaign.start_month);
    history_add_textf(tr(T_SUMMARY_YEARS), world.campaign.start_year, world.campaign.start_month, game.year,
                      game.month, months / 12, months % 12);
    if (world.campaign.loaded)
        history_add_textf(tr(T_SUMMARY_FROM_LOAD), world.campaign.start_year, world.campaign.start_month);
    for (int p = 1; p <= game.players && p <= PLAYERS_MAX; ++p) summarise_player(p);
    if (world.modes.campaign_summary_path) write_csv();
}
