// The balance report's table of every game year by year, for a spreadsheet or a plotting
// program: one row per game, year and clan that still held a country.
#include <cstdio>

#include "reports/balance_history.h"
#include "frame/sjis.h"

namespace {

// A name as a CSV field: quoted when it holds a comma, a quote or a line break.
void put_field(std::FILE* out, const char* text) {
    bool quote = false;
    for (const char* p = text; *p; ++p)
        if (*p == ',' || *p == '"' || *p == '\n' || *p == '\r') quote = true;
    if (!quote) {
        std::fputs(text, out);
        return;
    }
    std::fputc('"', out);
    for (const char* p = text; *p; ++p) {
        if (*p == '"') std::fputc('"', out);
        std::fputc(*p, out);
    }
    std::fputc('"', out);
}

}  // namespace

bool write_balance_csv(std::FILE* out, const BalanceRecord& record) {
    char names[COUNTRY_COUNT][64];
    for (int k = 0; k < record.clan_count; ++k) sjis_to_utf8(busho_name(record.clans[k]).s, names[k], sizeof names[k]);
    std::fputs("game,seed,year,clan,countries,soldiers\n", out);
    for (int i = 0; i < record.runs; ++i) {
        if (!record.finished[i]) continue;
        for (const BalanceYear& y : record.history[i])
            for (int k = 0; k < record.clan_count; ++k) {
                if (y.countries[k] == 0) continue;
                std::fprintf(out, "%d,%d,%d,", i + 1, record.seeds[i], y.year);
                put_field(out, names[k]);
                std::fprintf(out, ",%d,%d\n", y.countries[k], y.soldiers[k]);
            }
    }
    return !std::ferror(out);
}
