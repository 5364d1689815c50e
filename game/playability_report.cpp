// The playability report. Its games run as the balance report's do, a process each
// (game/game_processes.h), on every seed asked for: one computer-only game a seed, and one
// game a seed for every clan and every scripted player. The processes report their state at
// the start of every January and as they leave; this process gathers the figures.
#include "game/playability_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battle/battle_state.h"
#include "commands/effects.h"
#include "game/autoplay.h"
#include "game/balance_history.h"
#include "game/balance_report.h"
#include "game/game_processes.h"
#include "game/game_state.h"
#include "game/playability_files.h"
#include "game/report_outputs.h"
#include "game/scenario_file.h"
#include "game/scripted_player.h"
#include "game/startup.h"
#include "ui/console.h"
#include "frame/screen.h"
#include "frame/sjis.h"

// Copied into years at the start of the report; it limits every game, the scripted ones through
// scripted_player_years.
int16_t playability_years = 0;
// 0 leaves the number of processes running side by side to machine_cores().
int16_t playability_jobs = 0;
// Bit s lets strategy s play. All the bits are set at first: (1 << n) - 1 sets the lowest n, so
// three strategies would give 7.
uint8_t playability_strategies = (1 << STRATEGY_COUNT) - 1;

// The shorter of the strategy's own limit and the report's length: in a report of 300 years the
// conqueror plays 100 and the others 20, in one of 10 years all play 10.
int scripted_player_years(int strategy, int report_years) {
    int most = strategy == STRATEGY_CONQUER ? 100 : 20;
    return std::min(most, report_years);
}

namespace {

constexpr int FIRST_YEAR = 1560;
constexpr int STRONG_GARRISON = 250;  // soldiers the computer's largest army cannot outnumber twice

// --- a game's process -------------------------------------------------------------------------

enum : int16_t { MESSAGE_YEAR, MESSAGE_END };
// Travels as raw bytes from a game's process to the gathering one, which is the same program, so
// both agree on the layout. It must stay plain data without pointers; run_game_processes is told
// its size.
struct PlayMessage {
    int16_t kind;
    int16_t year;
    int16_t month;
    int16_t changes;           // countries that changed hands since the last message
    int16_t player_countries;  // countries of the player's clan
    int16_t strong;            // countries holding STRONG_GARRISON soldiers or more
    int32_t player_turns;      // turn menus shown so far
    int16_t rulers[COUNTRY_COUNT];
};

// start_job sets it before anything can be sent, and at_exit puts it back to -1 once the last
// message has gone.
int report_fd = -1;
int16_t last_rulers[COUNTRY_COUNT];  // at the end of the last month; the scenario's at first
int16_t changes_since = 0;

// Compares states rather than watching conquests: a country lost and retaken between two calls
// counts as nothing, and one that passed through two hands counts once. A second call with nothing
// changed adds nothing, so send_state may call it again right after after_month has.
void count_changes() {
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        if (countries[c].ruler != last_rulers[c]) {
            ++changes_since;
            last_rulers[c] = countries[c].ruler;
        }
}

// Hands over the changes counted so far and starts again from 0, so a message holds only what
// happened since the one before it and the receiver can add them up.
void send_state(int16_t kind) {
    count_changes();
    // Cleared first, because player_countries and strong are counted up from 0 below.
    PlayMessage m{};
    m.kind = kind;
    m.year = year;
    m.month = month;
    m.changes = changes_since;
    changes_since = 0;
    // The soldiers of all the generals in a country are summed. The range test keeps free slots
    // and exiles out, whose country numbers would fall outside the array.
    int soldiers[COUNTRY_COUNT] = {};
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (bushos[i].country >= 0 && bushos[i].country < COUNTRY_COUNT) soldiers[bushos[i].country] += bushos[i].soldiers;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        m.rulers[c] = countries[c].ruler;
        if (countries[c].is_player) ++m.player_countries;
        if (soldiers[c] >= STRONG_GARRISON) ++m.strong;
    }
    m.player_turns = scripted_player_turns;
    // A failed write is passed over: the game goes on, and if the end message is the one lost, the
    // gathering process counts the game as unfinished.
    ssize_t ignored = write(report_fd, &m, sizeof m);
    (void)ignored;
}

// The calendar has already moved on when this runs, so month 1 means that the year before is
// complete. The receiver takes the message as the state at the end of year - 1.
void after_month() {
    count_changes();
    if (month == 1) send_state(MESSAGE_YEAR);
}

// Runs on every way out through exit(), so a game that is decided, runs out of years or gives up
// on an error still tells its last state. A process that crashes sends none.
void at_exit() {
    if (report_fd < 0) return;
    send_state(MESSAGE_END);
    close(report_fd);
    report_fd = -1;
}

// What each job plays: a computer-only game (strategy -1) or a scripted player of a clan.
struct Job {
    int8_t strategy;
    // Index into clans, -1 in a computer-only game.
    int8_t clan;
    // Distance from first_seed, also the game's index in computer_games when the job is
    // computer-only.
    int16_t seed_index;
};
// The computer-only jobs come first, one a seed in seed order, and the scripted ones after them.
// Code that finds a scripted game subtracts computer_games.size() from the job number, so this
// order must hold.
std::vector<Job> jobs;
const char* scenario = nullptr;
HostOptions host_options;
int first_seed = 0, seed_count = 0, years = 0;

struct Clan {
    int16_t daimyo;
    int16_t home;  // the country of his seat, the one the player types
    int countries;
};
// A clan is entered for a country it rules, so there can be no more clans than countries.
Clan clans[COUNTRY_COUNT];
int clan_count = 0;

// Runs in the game's own process with the jobs, clans and settings prepared by
// run_playability_report, and leaves only by ending the process. report_fd has to be set before
// the exit handler and the month hook can use it.
[[noreturn]] void start_job(int j, int fd) {
    const Job& job = jobs[static_cast<size_t>(j)];
    report_fd = fd;
    // The game's own printing is thrown away; the figures go through report_fd, which this leaves
    // alone.
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
        dup2(null_fd, STDOUT_FILENO);
        if (j != 0) dup2(null_fd, STDERR_FILENO);  // a broken file is said once
        close(null_fd);
    }
    std::atexit(at_exit);
    autoplay_month_hook = after_month;
    HostOptions o = host_options;
    o.kind = HOST_HEADLESS;
    // Seeds wrap at 256: first seed 250 with seed_index 10 gives 260 % 256 = 4.
    o.seed = (first_seed + job.seed_index) % 256;
    // The games run side by side, so none may use the one set of files named for the whole
    // program.
    o.keys_path = o.dump_path = o.trace_path = o.plane_path = o.beeps_path = o.record_path = nullptr;
    host_open(o);
    // This branch relies on run_autoplay not coming back: the lines below would index clans with
    // -1.
    if (job.strategy < 0) {
        autoplay_years = static_cast<int16_t>(years);
        run_autoplay(scenario);
    }
    autoplay_years = static_cast<int16_t>(scripted_player_years(job.strategy, years));
    scripted_player_open(job.strategy, clans[job.clan].home);
    screen_notes_kept = false;  // nobody reads this screen but the script
    plane_unseen = true;        // and nobody its pixels
    battle_ai_both_sides = 1;   // the player's battles fought by the computer's battle turn
    end_program(game_main(scenario));
}

// --- what the games told ----------------------------------------------------------------------

struct ComputerGame {
    // ended means that the end message came, united that one ruler held every country in it, and
    // finished that job_finished accepted the game. The printed figures and the files use finished
    // games only.
    bool finished = false, ended = false, united = false;
    int end_year = 0;
    std::vector<int16_t> standing, changes, strong;  // by year from 1560: at its end
    bool have_first_year = false;
    bool held_first_year[COUNTRY_COUNT] = {};  // by clan: still holding a country at the end of 1560
};
std::vector<ComputerGame> computer_games;
std::vector<PlayerGame> player_games;  // by job, beyond the computer-only ones

// Knows a clan by the daimyo who ruled at the scenario's start. Any other ruler gives -1, and the
// countries under him keep no clan standing.
int clan_index(int16_t daimyo) {
    for (int k = 0; k < clan_count; ++k)
        if (clans[k].daimyo == daimyo) return k;
    return -1;
}

// Records the state at the end of a year, index 0 being 1560. A negative index would be a time
// before the first year closed and is dropped.
void add_computer_year(ComputerGame& g, const PlayMessage& m, int index) {
    if (index < 0) return;
    bool held[COUNTRY_COUNT] = {};
    int standing = 0;
    for (int16_t r : m.rulers) {
        int k = clan_index(r);
        // A clan counts once however many countries it holds: rulers 3, 3 and 7, all known daimyo,
        // give 2 standing.
        if (k >= 0 && !held[k]) {
            held[k] = true;
            ++standing;
        }
    }
    size_t at = static_cast<size_t>(index);
    // The three lists grow together and so stay equally long; a year that was never reported would
    // stay 0.
    if (g.standing.size() <= at) {
        g.standing.resize(at + 1, 0);
        g.changes.resize(at + 1, 0);
        g.strong.resize(at + 1, 0);
    }
    g.standing[at] = static_cast<int16_t>(standing);
    // Changes happen during a year and are added up, while standing and strong are states, where
    // the latest report replaces an earlier one.
    g.changes[at] = static_cast<int16_t>(g.changes[at] + m.changes);
    g.strong[at] = m.strong;
    if (index == 0) {
        g.have_first_year = true;
        std::memcpy(g.held_first_year, held, sizeof held);
    }
}

void take_message(int j, const void* bytes) {
    PlayMessage m;
    // Copied out because the received bytes need not be aligned for a PlayMessage.
    std::memcpy(&m, bytes, sizeof m);
    const Job& job = jobs[static_cast<size_t>(j)];
    if (job.strategy < 0) {
        ComputerGame& g = computer_games[static_cast<size_t>(job.seed_index)];
        if (m.kind == MESSAGE_YEAR) {
            // A January message closes the year before: the one of January 1561 gives 1561 - 1 -
            // 1560 = 0, the entry for 1560.
            add_computer_year(g, m, m.year - 1 - FIRST_YEAR);
            return;
        }
        g.ended = true;
        g.end_year = m.year;
        int first = m.rulers[0];
        g.united = true;
        for (int16_t r : m.rulers)
            if (r != first) g.united = false;
        // The years ran out at a January, just after its message; a game decided earlier
        // ends within its last year.
        bool years_out = m.month == 1 && m.year - FIRST_YEAR >= years;
        // With 25 years the game stops in January 1585, and the message of that January has
        // already filled index 24; adding the state again would open a 26th year. A game united in
        // May 1570 has no such message yet and fills index 10 here.
        if (!years_out) add_computer_year(g, m, m.year - FIRST_YEAR);
        return;
    }
    // With 256 computer-only games, job 256 is player_games[0].
    PlayerGame& p = player_games[static_cast<size_t>(j) - computer_games.size()];
    if (m.player_turns > 0) p.first_turn = true;
    // Of a scripted game only the last state is kept, so the yearly messages serve just to show
    // that the player had a turn.
    if (m.kind == MESSAGE_YEAR) return;
    p.ended = true;
    p.end_year = m.year;
    p.end_month = m.month;
    p.countries = m.player_countries;
    if (m.player_countries == COUNTRY_COUNT) p.united_year = m.year;
}

// Judges a game by what take_message stored, so the job's messages must have been taken before. An
// end message alone is not enough for a computer-only game, since one that gives up early sends it
// too: the game must also be united or have reached its years.
void job_finished(int j, bool ok) {
    const Job& job = jobs[static_cast<size_t>(j)];
    if (job.strategy < 0) {
        ComputerGame& g = computer_games[static_cast<size_t>(job.seed_index)];
        g.finished = ok && g.ended && (g.united || g.end_year - FIRST_YEAR >= years);
    } else {
        PlayerGame& p = player_games[static_cast<size_t>(j) - computer_games.size()];
        p.finished = ok && p.ended;
    }
}

// --- figures ----------------------------------------------------------------------------------

int median_of(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

double median_of(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

// A finished game's figure at the end of year index y (0 = 1560): a game decided earlier
// keeps its last state.
int at_year(const std::vector<int16_t>& v, int y) {
    if (v.empty()) return 0;
    // A game united in 1570 has 11 entries, so asking for index 24 gives entry 10.
    return v[static_cast<size_t>(std::min<int>(y, static_cast<int>(v.size()) - 1))];
}

void print_name(int busho, int width) {
    char out[64];
    int n = sjis_to_utf8(busho_name(busho).s, out, sizeof out);
    (void)n;
    std::fputs(out, stdout);
    // Pads by the name's width on a terminal: two columns for a double-byte character.
    int shown = static_cast<int>(std::strlen(busho_name(busho).s));
    // A name of two double-byte characters is 4 bytes in Shift-JIS and gets 14 spaces at width 18;
    // the length of the UTF-8 text would give too few. Width 0 adds none.
    for (int i = shown; i < width; ++i) std::fputc(' ', stdout);
}

double share(int n, int of) { return of ? 100.0 * n / of : 0.0; }

// The orders by the action points they cost, as the turn menu's commands charge them.
struct OrderCost {
    const char* name;
    int16_t cost;
};
// The sequence is fixed by its users: JanuaryRow::can has the same six places, and print_january
// takes the letters LTMRDC and the domestic order, number 4, by position.
const OrderCost ORDERS[] = {{"look", 10}, {"transport", 20}, {"march", 30}, {"trade", COST_TRADE},
                            {"domestic", COST_DEVELOP}, {"conscript", COST_CONSCRIPT}};
constexpr int16_t DEFENCE_ACTION = 31;  // a commander left with 0 after the war's 30 cannot command

// The first month (0 = January 1560) a general reaches `cost` action points, -1 for never.
int months_until(const Busho& b, int cost) {
    // Points gained a month, rounded down. With politics 62 and combat 70 it is 132 / 5 = 26, so a
    // general starting at 20 has 46 and then 72, and reaches a cost of 60 in month 2.
    int growth = (b.politics + b.combat) / 5;
    int a = b.action;
    // Looks 20 years ahead. A general whose two abilities add up to less than 5 gains nothing, and
    // the limit ends the search for him.
    for (int m = 0; m < 240; ++m) {
        if (a >= cost) return m;
        a = std::min(a + growth, 500);
    }
    return -1;
}

// The two month counts stay -1 when no general of the clan reaches the cost within the months that
// months_until tries.
struct JanuaryRow {
    int best_action = 0;
    bool can[6] = {};
    int lords = 0, lords_able = 0;
    int first_domestic = -1, first_conscription = -1;
};

// Reads the tables as read_scenario left them in this process. The games change only the copies in
// their own processes, so the row still shows the start although it is worked out after they have
// run.
JanuaryRow january_row(int k) {
    JanuaryRow row;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        if (countries[c].ruler != clans[k].daimyo) continue;
        int lord = find_castle_lord(c);
        // A country without a castle lord is counted here but not in lords_able.
        ++row.lords;
        if (lord >= 0 && bushos[lord].action >= DEFENCE_ACTION) ++row.lords_able;
    }
    for (int i = 0; i < BUSHO_MAX; ++i) {
        const Busho& b = bushos[i];
        if (b.country < 0 || b.country >= COUNTRY_COUNT || countries[b.country].ruler != clans[k].daimyo) continue;
        row.best_action = std::max<int>(row.best_action, b.action);
        for (int o = 0; o < 6; ++o)
            if (b.action >= ORDERS[o].cost) row.can[o] = true;
        int d = months_until(b, COST_DEVELOP), s = months_until(b, COST_CONSCRIPT);
        // Keeps the earliest month of any general; -1 stands for none found yet and must not win
        // as the smallest.
        if (d >= 0 && (row.first_domestic < 0 || d < row.first_domestic)) row.first_domestic = d;
        if (s >= 0 && (row.first_conscription < 0 || s < row.first_conscription)) row.first_conscription = s;
    }
    return row;
}

void print_january() {
    // The costs in this heading are plain text, so a change to ORDERS or DEFENCE_ACTION has to be
    // made here too.
    std::printf("January 1560 (orders at once: L look 10, T transport 20, M march 30, R trade 50, D domestic\n"
                "60, C conscription 80; lords able to command a defence: 31 action points or more; months\n"
                "until the first order, 0 = January)\n\n");
    std::printf("clan              countries  action  L T M R D C  lords able  domestic  conscription\n");
    int domestic = 0, lords = 0, able = 0;
    for (int k = 0; k < clan_count; ++k) {
        JanuaryRow row = january_row(k);
        print_name(clans[k].daimyo, 18);
        std::printf("%9d  %6d ", clans[k].countries, row.best_action);
        for (int o = 0; o < 6; ++o) std::printf(" %c", row.can[o] ? "LTMRDC"[o] : '.');
        std::printf("  %5d of %d  %8d  %12d\n", row.lords_able, row.lords, row.first_domestic, row.first_conscription);
        domestic += row.can[4];
        lords += row.lords;
        able += row.lords_able;
    }
    std::printf("\nclans able to give a domestic order in January: %d of %d\n", domestic, clan_count);
    std::printf("daimyo and castle lords able to command a defence in January: %d of %d\n", able, lords);
}

// Must rise, because the loop over it stops at the first entry beyond the years played; the same
// goes for STRONG_AFTER.
const int STANDING_AFTER[] = {1, 10, 25, 50, 100, 200, 300};
struct Period {
    int from, to;  // years, 1 = 1560
};
// The loop stops at the first period that begins after the last year. With 40 years it ends at
// {51, 100} and never comes to {26, 100}, which would only repeat the row 26-40.
const Period PERIODS[] = {{1, 25}, {26, 50}, {51, 100}, {26, 100}, {101, 200}, {201, 300}};
const int STRONG_AFTER[] = {10, 25, 50, 100, 200, 300};

void print_computer_games() {
    std::vector<const ComputerGame*> done;
    for (const ComputerGame& g : computer_games)
        if (g.finished) done.push_back(&g);
    std::printf("\nComputer-only games: %zu of %zu ran %d years (or until united)\n", done.size(),
                computer_games.size(), years);
    // The smallest and largest values below are read through iterators, which needs at least one
    // game.
    if (done.empty()) return;

    std::printf("\nclans standing after    years  median  min-max\n");
    for (int after : STANDING_AFTER) {
        if (after > years) break;
        std::vector<int> v;
        // The state after 10 years is index 9, the end of 1569. A game decided before that still
        // counts, with its last state.
        for (const ComputerGame* g : done) v.push_back(at_year(g->standing, after - 1));
        std::printf("%29d  %6d  %d-%d\n", after, median_of(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
    }

    std::printf("\nconquests a year (countries changing hands)   median  mean  game-years without one\n");
    for (const Period& p : PERIODS) {
        if (p.from > years) break;
        int to = std::min(p.to, years);
        // The median is taken over each game's own rate, the mean over all game-years together, so
        // a game that was decided early weighs less in the mean.
        std::vector<double> rates;
        long total = 0, played = 0, idle = 0;
        for (const ComputerGame* g : done) {
            // Conquests are not carried on past a decided game, or its empty years would count as
            // idle. A game united in 1570 gives 11 years to the period 1-25 and none to 26-50.
            int last = std::min(to, static_cast<int>(g->changes.size()));
            if (last < p.from) continue;
            int sum = 0;
            for (int y = p.from; y <= last; ++y) {
                sum += g->changes[static_cast<size_t>(y - 1)];
                idle += g->changes[static_cast<size_t>(y - 1)] == 0;
            }
            played += last - p.from + 1;
            total += sum;
            rates.push_back(static_cast<double>(sum) / (last - p.from + 1));
        }
        std::printf("  years %3d-%-3d %31.2f  %4.2f  %5.1f%%\n", p.from, to, median_of(rates),
                    played ? static_cast<double>(total) / played : 0.0, share(static_cast<int>(idle), static_cast<int>(played)));
    }

    std::printf("\ncountries holding %d soldiers or more, after   years  median  min-max\n", STRONG_GARRISON);
    for (int after : STRONG_AFTER) {
        if (after > years) break;
        std::vector<int> v;
        for (const ComputerGame* g : done) v.push_back(at_year(g->strong, after - 1));
        std::printf("%47d  %6d  %d-%d\n", after, median_of(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
    }

    std::vector<int> united;
    for (const ComputerGame* g : done)
        if (g->united) united.push_back(g->end_year);
    std::printf("\nunited: %zu of %zu games (%.1f%%)", united.size(), done.size(),
                share(static_cast<int>(united.size()), static_cast<int>(done.size())));
    if (!united.empty())
        std::printf(", median year %d, first %d", median_of(united), *std::min_element(united.begin(), united.end()));
    std::printf("\n\nclans destroyed in 1560 (share of games):");
    int listed = 0;
    for (int k = 0; k < clan_count; ++k) {
        int lost = 0, of = 0;
        for (const ComputerGame* g : done) {
            // A game that never reported 1560 would otherwise make every clan look destroyed.
            if (!g->have_first_year) continue;
            ++of;
            lost += !g->held_first_year[k];
        }
        if (lost == 0) continue;
        // Starts a new line before every fourth name.
        std::printf("%s ", listed++ % 4 == 0 ? "\n " : "");
        print_name(clans[k].daimyo, 0);
        std::printf(" %.1f%%", share(lost, of));
    }
    std::printf("%s\n", listed ? "" : " none");
}

// Scripted games of strategy s and clan k.
std::vector<const PlayerGame*> games_of(int s, int k) {
    // Holds pointers into player_games, which keeps its size once the games have started.
    std::vector<const PlayerGame*> v;
    for (size_t j = computer_games.size(); j < jobs.size(); ++j)
        if (jobs[j].strategy == s && jobs[j].clan == k && player_games[j - computer_games.size()].finished)
            v.push_back(&player_games[j - computer_games.size()]);
    return v;
}

void print_players() {
    bool any = false;
    // The shift binds tighter than &, so this tests bit s of the mask.
    for (int s = 0; s < STRATEGY_COUNT; ++s) any = any || (playability_strategies >> s & 1);
    if (!any) return;
    std::printf("\nScripted players, %d seeds a clan (turn: games in which the player had a turn; 5y, 20y:\n"
                "games he still held a country after 5 and 20 years; held: countries at the end, mean;\n"
                "united: games, median year of unification within %d years, '-' when under half)\n",
                seed_count, scripted_player_years(STRATEGY_CONQUER, years));
    for (int s = 0; s < STRATEGY_COUNT; ++s) {
        if (!(playability_strategies >> s & 1)) continue;
        int years_played = scripted_player_years(s, years);
        std::printf("\n%-8s (%d years)  turn   5y  20y   held", strategy_names[s], years_played);
        if (s == STRATEGY_CONQUER) std::printf("  united  median");
        std::printf("\n");
        for (int k = 0; k < clan_count; ++k) {
            std::vector<const PlayerGame*> v = games_of(s, k);
            int turn = 0, five = 0, twenty = 0, held = 0, unite = 0;
            std::vector<int> united_years;
            for (const PlayerGame* p : v) {
                turn += p->first_turn;
                five += player_survived(*p, 5);
                twenty += player_survived(*p, 20);
                held += p->countries;
                if (p->united_year) united_years.push_back(p->united_year);
            }
            unite = static_cast<int>(united_years.size());
            print_name(clans[k].daimyo, 18);
            std::printf("  %5d %4d %4d %6.1f", turn, five, twenty, v.empty() ? 0.0 : static_cast<double>(held) / v.size());
            if (s == STRATEGY_CONQUER) {
                std::printf("  %6d  ", unite);
                // Games that did not unite count as later than any that did.
                if (unite * 2 > static_cast<int>(v.size())) {
                    // With 10 games of which 6 united, index (10 - 1) / 2 = 4 takes the fifth
                    // earliest year, which is the median with the other four placed last. More
                    // than half united keeps the index inside the list; 5 of 10 prints '-'.
                    std::sort(united_years.begin(), united_years.end());
                    std::printf("%6d", united_years[(v.size() - 1) / 2]);
                } else {
                    std::printf("%6s", "-");
                }
            }
            std::printf("\n");
        }
    }
}

}  // namespace

// Compares whole years: a player who lost his last country in December 1564 has 4 and fails after
// = 5, one who lost it in January 1565 passes. A player who united everything early stopped before
// the year asked for and still counts.
bool player_survived(const PlayerGame& p, int after) {
    if (p.countries > 0) return p.end_year - FIRST_YEAR >= after || p.united_year != 0;
    return p.end_year - FIRST_YEAR >= after;
}

// Never returns: it exits with 1 when the scenario cannot be read, a game did not finish or an
// output failed, otherwise with 0. The clans, jobs and last_rulers must be complete before
// run_game_processes, because the games start from them.
void run_playability_report(const char* scenario_path, const HostOptions& options) {
    if (!read_scenario(scenario_path)) {
        std::fprintf(stderr, "the initial-values file cannot be read: %s\n", scenario_path);
        std::exit(1);
    }
    scenario = scenario_path;
    host_options = options;
    years = playability_years;
    first_seed = options.seed >= 0 ? options.seed : 0;
    // 256 games use each seed once; more would repeat seeds, since they wrap.
    seed_count = balance_runs > 0 ? balance_runs : 256;
    for (int c = 0; c < COUNTRY_COUNT; ++c) last_rulers[c] = countries[c].ruler;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        int k = clan_index(countries[c].ruler);
        if (k < 0) {
            k = clan_count++;
            // The first country found for a ruler serves as his home until the loop comes to the
            // one where he is castle lord himself.
            clans[k] = Clan{countries[c].ruler, static_cast<int16_t>(c), 0};
        }
        ++clans[k].countries;
        int lord = find_castle_lord(c);
        if (lord >= 0 && lord == countries[c].ruler) clans[k].home = static_cast<int16_t>(c);
    }
    PlainOutput csv_output, plot_output;
    std::FILE* csv = open_report_output(balance_csv_path, scenario_path, &csv_output);
    std::FILE* plot = open_report_output(balance_plot_path, scenario_path, &plot_output);

    // The longest games first, so that the last ones to finish are short.
    for (int i = 0; i < seed_count; ++i) jobs.push_back(Job{-1, -1, static_cast<int16_t>(i)});
    const int order[] = {STRATEGY_CONQUER, STRATEGY_DEVELOP, STRATEGY_REST};
    for (int s : order) {
        if (!(playability_strategies >> s & 1)) continue;
        for (int i = 0; i < seed_count; ++i)
            for (int k = 0; k < clan_count; ++k)
                jobs.push_back(Job{static_cast<int8_t>(s), static_cast<int8_t>(k), static_cast<int16_t>(i)});
    }
    // Sized before the games start, since take_message and job_finished write into the entries by
    // index.
    computer_games.assign(static_cast<size_t>(seed_count), ComputerGame{});
    player_games.assign(jobs.size() - computer_games.size(), PlayerGame{});
    int parallel = playability_jobs > 0 ? playability_jobs : machine_cores();
    run_game_processes(static_cast<int>(jobs.size()), parallel, sizeof(PlayMessage), start_job, take_message,
                       job_finished);

    int last_seed = (first_seed + seed_count - 1) % 256;
    // When the seeds wrap, the line names the part up to 255 and says that they go on: first seed
    // 200 with 100 games prints 200-255 and on from 0.
    std::printf("Playability of %s: seeds %d-%d%s, computer-only games of %d years\n\n", scenario_path, first_seed,
                first_seed + seed_count - 1 > 255 ? 255 : last_seed,
                first_seed + seed_count - 1 > 255 ? " and on from 0" : "", years);
    print_january();
    print_computer_games();
    print_players();

    int failed = 0;
    for (const ComputerGame& g : computer_games) failed += !g.finished;
    for (const PlayerGame& p : player_games) failed += !p.finished;
    if (failed) std::printf("\n%d games did not run to their end (a missing or broken data file?)\n", failed);
    std::fflush(stdout);

    PlayabilityRecord record;
    record.first_year = FIRST_YEAR;
    record.years = years;
    record.clan_count = clan_count;
    for (int k = 0; k < clan_count; ++k) record.clans[k] = clans[k].daimyo;
    for (size_t i = 0; i < computer_games.size(); ++i) {
        const ComputerGame& g = computer_games[i];
        if (!g.finished) continue;
        // The seed is worked out as in start_job, so the entry names the one the game was played
        // with.
        record.computer.push_back(PlayabilityComputerGame{(first_seed + static_cast<int>(i)) % 256, g.standing,
                                                          g.changes, g.strong, g.united});
    }
    for (size_t j = computer_games.size(); j < jobs.size(); ++j) {
        const PlayerGame& p = player_games[j - computer_games.size()];
        if (!p.finished) continue;
        record.players.push_back(PlayabilityPlayerGame{jobs[j].strategy, jobs[j].clan,
                                                       (first_seed + jobs[j].seed_index) % 256, p});
    }
    bool written = finish_report_output(&csv_output, csv && write_playability_csv(csv, record), balance_csv_path);
    // The call stands before the test of written, so the plot's output is finished even when the
    // table's has failed.
    written = finish_report_output(&plot_output, plot && write_playability_plot(plot, record), balance_plot_path) &&
              written;
    std::exit(failed || !written ? 1 : 0);
}
