// The playability report. Its games run as the balance report's do, a process each
// (reports/game_processes.h), on every seed asked for: one computer-only game a seed, and one
// game a seed for every clan and every scripted player. The processes report their state at
// the start of every January and as they leave; this process gathers the figures.
#include "reports/playability_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battle/battle_state.h"
#include "commands/effects.h"
#include "files/program_hooks.h"
#include "game/autoplay.h"
#include "reports/balance_history.h"
#include "reports/balance_report.h"
#include "reports/game_processes.h"
#include "tables/game_state.h"
#include "reports/playability_files.h"
#include "reports/report_outputs.h"
#include "tables/scenario_file.h"
#include "reports/scripted_player.h"
#include "game/startup.h"
#include "tables/world.h"
#include "ui/console.h"
#include "frame/screen.h"
#include "frame/sjis.h"

// Every strategy is played unless --strategies= names fewer.
static_assert(RunModes{}.playability_strategies == (1 << STRATEGY_COUNT) - 1);

// A scripted game never outlasts the report: with report_years 300 a conquering player gets 100
// years and the others 20, with 10 each of them gets 10. start_job sets the game's length from
// this and print_players puts it in its headings, so both must keep asking here.
int scripted_player_years(int strategy, int report_years) {
    int most = strategy == STRATEGY_CONQUER ? 100 : 20;
    return std::min(most, report_years);
}

namespace {

constexpr int STRONG_GARRISON = 250;  // soldiers the computer's largest army cannot outnumber twice
// A country is ruined when a year brings it less than this: its March gold and its September
// rice at a bad harvest's factor 1 (town / 2 + kokudaka / 2 + loyalty / 2).
constexpr int RUINED_INCOME = 10;
constexpr int TEMPER_COUNT = PLAYABILITY_TEMPER_COUNT;
constexpr int ARMY_BANDS = 5;  // the most generals an army takes
const char* const* const TEMPER_NAMES = playability_temper_names;

// The scenario's starting year, as its file gives it.
int scenario_year = 1560;

// --- a game's process -------------------------------------------------------------------------

enum : int16_t { MESSAGE_YEAR, MESSAGE_END };
// Travels as raw bytes: send_state writes the struct whole and take_message copies it back with
// memcpy. It must therefore stay free of pointers and of members that own memory.
struct PlayMessage {
    int16_t kind;
    int16_t year;
    int16_t month;
    // A difference, reset by each message, while the counts below are the state at the moment of
    // sending.
    int16_t changes;           // countries that changed hands since the last message
    int16_t player_countries;  // countries of the player's clan
    int16_t strong;            // countries holding STRONG_GARRISON soldiers or more
    int16_t ruined;            // countries whose year brings less than RUINED_INCOME
    int16_t granary_blocked;   // borders (attacker, target of another clan) the attacker's rice shuts
    int16_t garrison_blocked;  // the others the target's soldiers shut: no army of five is enough
    // Sent with every message, so that the receiver can turn a calendar year into an index from
    // the game's start without remembering anything about the game.
    int16_t first_year;        // the year the game began in
    int32_t player_turns;      // turn menus shown so far
    int16_t rulers[COUNTRY_COUNT];
};

// At -1 at_exit does nothing; start_job sets it before it registers at_exit.
int report_fd = -1;
// Stays -1 until after_month has run once; send_state falls back on the current year until then.
int16_t game_first_year = -1;
// run_playability_report fills this from the scenario before it starts the games, so that the
// first count in a game's process compares against the starting rulers.
int16_t last_rulers[COUNTRY_COUNT];  // at the end of the last month; the scenario's at first
int16_t changes_since = 0;

// Compares each country with the last snapshot and then updates the snapshot, so a second call
// straight after finds nothing. A country that changed hands twice between two calls counts once,
// and one that went back to its old ruler does not count.
void count_changes() {
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        if (game.countries[c].ruler != last_rulers[c]) {
            ++changes_since;
            last_rulers[c] = game.countries[c].ruler;
        }
}

// Why the computer does not march across each border between clans: a country marches only
// while its rice is more than its soldiers, and only with an army of at most five bands,
// leaving three tenths home, larger than the force the target needs (twice its soldiers; three
// halves at a castle lord's with the aggressive temper).
void count_blocked_borders(const int* soldiers, int16_t* granary, int16_t* garrison) {
    *granary = *garrison = 0;
    // Borders are counted from the attacker's side: where two countries of different clans name
    // each other as neighbours, the pair is looked at twice, once in each direction, and may be
    // shut in one and open in the other.
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        const Country& k = game.countries[c];
        int bands[ARMY_BANDS] = {};
        for (int i = 0; i < BUSHO_MAX; ++i) {
            if (game.bushos[i].country != c) continue;
            int s = game.bushos[i].soldiers;
            // Keeps the five largest bands in falling order: a larger band takes the place and the
            // smaller one is carried on down. With 80, 50, 0, 0, 0 and a new 60, the 60 replaces
            // the 50, and the 50 moves to third place.
            for (int b = 0; b < ARMY_BANDS; ++b)
                if (s > bands[b]) std::swap(s, bands[b]);
        }
        int army = 0;
        for (int b : bands) army += b;
        // At least three tenths stay home, rounded in integers: of 400 soldiers no more than 280
        // march, even when the five best bands add up to 300.
        army = std::min(army, soldiers[c] * 7 / 10);
        // The neighbours are a string with two characters for each; strnlen keeps the read inside
        // the array when it is full and has no terminating zero.
        int pairs = static_cast<int>(strnlen(k.neighbors, sizeof k.neighbors)) / 2;
        for (int j = 0; j < pairs; ++j) {
            int t = neighbor_at(k, j);
            // A neighbour number outside the table is skipped before it is used as an index; a
            // country of the same clan is no target.
            if (t < 0 || t >= COUNTRY_COUNT || game.countries[t].ruler == k.ruler) continue;
            // Rice is tested first and ends the work on this border, so a border is counted under
            // the granary or under the garrison, not under both. Rice equal to the soldiers
            // already shuts it.
            if (k.rice <= soldiers[c]) {
                ++*granary;
                continue;
            }
            // True when the target's castle lord is its ruler himself. His seat needs twice the
            // soldiers under either temper: against 150 soldiers the aggressive computer needs
            // more than 300 there and more than 225 elsewhere.
            bool seat = find_castle_lord(t) == game.countries[t].ruler;
            double needed = soldiers[t] * (game.ai_temper != 0 && !seat ? 1.5 : 2.0);
            // An army exactly as large as the needed force still counts as blocked.
            if (army <= needed) ++*garrison;
        }
    }
}

// Takes a snapshot of the global game state and sends it to the reporting process. The count of
// changes is brought up to date first and then cleared, so each change is sent in one message
// only.
void send_state(int16_t kind) {
    count_changes();
    PlayMessage m{};
    m.kind = kind;
    m.year = game.year;
    m.month = game.month;
    m.changes = changes_since;
    changes_since = 0;
    // The totals must be complete before the loop over the countries, and count_blocked_borders
    // needs those of the neighbours too. Generals whose country number lies outside the table are
    // left out.
    int soldiers[COUNTRY_COUNT] = {};
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (game.bushos[i].country >= 0 && game.bushos[i].country < COUNTRY_COUNT)
            soldiers[game.bushos[i].country] += game.bushos[i].soldiers;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        m.rulers[c] = game.countries[c].ruler;
        if (game.countries[c].is_player) ++m.player_countries;
        if (soldiers[c] >= STRONG_GARRISON) ++m.strong;
        const Country& k = game.countries[c];
        // Each half is rounded down by itself: town 7, kokudaka 7 and loyalty 7 give 3 + 3 + 3 =
        // 9, which is ruined, although half of their sum 21 would be 10.
        if (k.town / 2 + k.kokudaka / 2 + k.loyalty / 2 < RUINED_INCOME) ++m.ruined;
    }
    m.first_year = game_first_year >= 0 ? game_first_year : game.year;  // ended within its first month
    count_blocked_borders(soldiers, &m.granary_blocked, &m.garrison_blocked);
    m.player_turns = scripted_player_turns;
    // The result is dropped. If the end message does not arrive, the game's `ended` stays false
    // and job_finished counts it as not finished.
    ssize_t ignored = write(report_fd, &m, sizeof m);
    (void)ignored;
}

// Runs as the autoplay month hook in a game's process. It fixes the game's first year on its first
// call and sends a yearly message each time the calendar has reached January.
void after_month() {
    // Called after the first month's calendar step: a game that began in January is in February.
    if (game_first_year < 0)
        game_first_year = static_cast<int16_t>(game.month == 1 ? game.year - 1 : game.year);
    // Counted every month rather than once a year, so that a country taken in March and again in
    // August gives two changes.
    count_changes();
    if (game.month == 1) send_state(MESSAGE_YEAR);
}

// Registered with std::atexit, so it runs when the process leaves through std::exit. A process
// killed by a signal sends no end message. Clearing report_fd makes a second call harmless.
void at_exit() {
    if (report_fd < 0) return;
    send_state(MESSAGE_END);
    close(report_fd);
    report_fd = -1;
}

// What each job plays: a computer-only game (strategy -1) or a scripted player of a clan.
struct Job {
    int8_t strategy;
    // Index into clans; -1 in a computer-only game, where it must not be used.
    int8_t clan;
    // Added to first_seed and wrapped at 256 to give the game's seed.
    int16_t seed_index;
    int8_t temper;  // the computer's: 0 cautious, 1 aggressive
};
// The computer-only jobs come first. Job j below computer_games.size() has its results in
// computer_games[j], a later one in player_games[j - computer_games.size()]. Much of the code
// below relies on this order.
std::vector<Job> jobs;
const char* scenario = nullptr;
HostOptions host_options;
int first_seed = 0, seed_count = 0, years = 0;

struct Clan {
    int16_t daimyo;
    int16_t home;  // the country of his seat, the one the player types
    int countries;
};
// The first clan_count entries are in use, in the order in which the clans' first countries come
// in the scenario. Jobs, held_first_year and the record's clans share this index.
Clan clans[COUNTRY_COUNT];
int clan_count = 0;

// The body of one game's process. It connects the message channel and the exit handler first, then
// opens the game without a screen and plays it to its end; it must never return to the code that
// started it.
[[noreturn]] void start_job(int j, int fd) {
    const Job& job = jobs[static_cast<size_t>(j)];
    report_fd = fd;
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
        // Keeps what the game prints out of the report on standard output. Only job 0 keeps its
        // error output, since the same complaint would otherwise come from every game.
        dup2(null_fd, STDOUT_FILENO);
        if (j != 0) dup2(null_fd, STDERR_FILENO);  // a broken file is said once
        close(null_fd);
    }
    std::atexit(at_exit);
    hooks.autoplay_month = after_month;
    // A copy, changed for this game alone: no screen, its own seed, and none of the files named in
    // the options, which would otherwise be shared by all the games.
    HostOptions o = host_options;
    o.kind = HOST_HEADLESS;
    // Seeds wrap at 256: with first_seed 250, seed index 10 plays seed 4. The headings and the
    // record work out the same value.
    o.seed = (first_seed + job.seed_index) % 256;
    o.keys_path = o.dump_path = o.trace_path = o.plane_path = o.beeps_path = o.record_path = nullptr;
    host_open(o);
    if (job.strategy < 0) {
        world.modes.autoplay_years = static_cast<int16_t>(years);
        world.modes.autoplay_temper = job.temper;
        // This call must not come back: the lines after it use job.clan as an index, and that is
        // -1 in a computer-only game.
        run_autoplay(scenario);
    }
    world.modes.autoplay_years = static_cast<int16_t>(scripted_player_years(job.strategy, years));
    scripted_player_open(job.strategy, clans[job.clan].home, job.temper);
    screen_notes_kept = false;  // nobody reads this screen but the script
    plane_unseen = true;        // and nobody its pixels
    world.modes.battle_ai_both_sides = 1;   // the player's battles fought by the computer's battle turn
    end_program(game_main(scenario));
}

// --- what the games told ----------------------------------------------------------------------

struct ComputerGame {
    bool finished = false, ended = false, united = false;
    int end_year = 0, first_year = 0;
    // The six yearly vectors are always resized together and so have the same length, which is the
    // number of years for which the game has figures.
    std::vector<int16_t> standing, changes, strong, ruined;  // by year from its start: at its end
    std::vector<int16_t> granary_blocked, garrison_blocked;
    bool have_first_year = false;
    bool held_first_year[COUNTRY_COUNT] = {};  // by clan: still holding a country at the end of 1560
};
std::vector<ComputerGame> computer_games;
std::vector<PlayerGame> player_games;  // by job, beyond the computer-only ones

// Linear search by daimyo. -1 means that this ruler started no clan: run_playability_report then
// adds one, while add_computer_year leaves him out of the count.
int clan_index(int16_t daimyo) {
    for (int k = 0; k < clan_count; ++k)
        if (clans[k].daimyo == daimyo) return k;
    return -1;
}

// Files one message under the year it closes. A clan stands when it holds at least one country:
// rulers A, A, B give two standing clans, because `held` lets each clan count once.
void add_computer_year(ComputerGame& g, const PlayMessage& m, int index) {
    if (index < 0) return;
    bool held[COUNTRY_COUNT] = {};
    int standing = 0;
    for (int16_t r : m.rulers) {
        int k = clan_index(r);
        if (k >= 0 && !held[k]) {
            held[k] = true;
            ++standing;
        }
    }
    size_t at = static_cast<size_t>(index);
    // Grows all the vectors in step; years skipped on the way get zeros.
    if (g.standing.size() <= at) {
        g.standing.resize(at + 1, 0);
        g.changes.resize(at + 1, 0);
        g.strong.resize(at + 1, 0);
        g.ruined.resize(at + 1, 0);
        g.granary_blocked.resize(at + 1, 0);
        g.garrison_blocked.resize(at + 1, 0);
    }
    g.standing[at] = static_cast<int16_t>(standing);
    // Changes are added up because each message carries only those since the one before; the
    // figures below are states, so a later message for the same year replaces them.
    g.changes[at] = static_cast<int16_t>(g.changes[at] + m.changes);
    g.strong[at] = m.strong;
    g.ruined[at] = m.ruined;
    g.granary_blocked[at] = m.granary_blocked;
    g.garrison_blocked[at] = m.garrison_blocked;
    if (index == 0) {
        g.have_first_year = true;
        std::memcpy(g.held_first_year, held, sizeof held);
    }
}

// Called with the raw bytes of one message from job j. A computer-only game gets a yearly entry
// from every January message and its outcome from the end message; a scripted one keeps only its
// final state and whether a turn came.
void take_message(int j, const void* bytes) {
    PlayMessage m;
    std::memcpy(&m, bytes, sizeof m);
    const Job& job = jobs[static_cast<size_t>(j)];
    if (job.strategy < 0) {
        ComputerGame& g = computer_games[static_cast<size_t>(j)];
        if (m.kind == MESSAGE_YEAR) {
            // A January message closes the year before: in a game begun in 1560 the message of
            // January 1561 goes to index 0.
            add_computer_year(g, m, m.year - 1 - m.first_year);
            return;
        }
        g.ended = true;
        g.end_year = m.year;
        int first = m.rulers[0];
        // United when every country has the same ruler as the first one.
        g.united = true;
        for (int16_t r : m.rulers)
            if (r != first) g.united = false;
        // The years ran out at a January, just after its message; a game decided earlier
        // ends within its last year.
        g.first_year = m.first_year;
        // With 300 years from 1560 the end message of January 1860 finds index 299 already filled
        // by that month's yearly message, and adding it would make a 301st entry. A game decided
        // in May 1600 has no entry for that year yet and gets index 40.
        bool years_out = m.month == 1 && m.year - m.first_year >= years;
        if (!years_out) add_computer_year(g, m, m.year - m.first_year);
        return;
    }
    PlayerGame& p = player_games[static_cast<size_t>(j) - computer_games.size()];
    // The counter only has to be above zero in one message; the flag is never taken back.
    if (m.player_turns > 0) p.first_turn = true;
    if (m.kind == MESSAGE_YEAR) return;
    p.ended = true;
    // Counted in years from the game's start, as player_survived reads it.
    p.end_year = m.year - m.first_year + scenario_year;
    p.end_month = m.month;
    p.countries = m.player_countries;
    // Set only when the player's clan holds every country at the end, so 0 keeps meaning that he
    // did not unite the land.
    if (m.player_countries == COUNTRY_COUNT) p.united_year = p.end_year;
}

// Judges a job by how its process ended and by the messages it sent, so its end message must have
// been taken before this call.
void job_finished(int j, bool ok) {
    const Job& job = jobs[static_cast<size_t>(j)];
    if (job.strategy < 0) {
        ComputerGame& g = computer_games[static_cast<size_t>(j)];
        // A computer-only game that stopped before its years were out, without one ruler over
        // everything, counts as failed.
        g.finished = ok && g.ended && (g.united || g.end_year - g.first_year >= years);
    } else {
        PlayerGame& p = player_games[static_cast<size_t>(j) - computer_games.size()];
        // A scripted game may end at any time, since the player's destruction is a result like any
        // other; the end message is enough.
        p.finished = ok && p.ended;
    }
}

// --- figures ----------------------------------------------------------------------------------

int median_of(std::vector<int> v) {
    // For an even number of values this takes the lower of the two middle ones, not their mean: 1,
    // 2, 3, 4 give 2. The vector comes by value, so sorting leaves the caller's order alone.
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
    // y must not be negative; callers pass a count of years less one. With 40 entries, y = 99
    // reads entry 39.
    return v[static_cast<size_t>(std::min<int>(y, static_cast<int>(v.size()) - 1))];
}

// Pads with spaces to `width` columns; 0 adds none. The padding is measured on the Shift-JIS text:
// three double-byte characters are 6 bytes there and 6 columns, but 9 bytes in UTF-8, so the
// length of `out` would pad too little.
void print_name(int busho, int width) {
    char out[64];
    int n = sjis_to_utf8(busho_name(busho).s, out, sizeof out);
    (void)n;
    std::fputs(out, stdout);
    // Pads by the name's width on a terminal: two columns for a double-byte character.
    int shown = static_cast<int>(std::strlen(busho_name(busho).s));
    for (int i = shown; i < width; ++i) std::fputc(' ', stdout);
}

double share(int n, int of) { return of ? 100.0 * n / of : 0.0; }

// The orders by the action points they cost, as the turn menu's commands charge them.
struct OrderCost {
    const char* name;
    int16_t cost;
};
// The order is fixed in several places: JanuaryRow::can has one flag for each entry, print_january
// takes its letters from "LTMRDC" by the same index and reads can[4] as the domestic order.
const OrderCost ORDERS[] = {{"look", 10}, {"transport", 20}, {"march", 30}, {"trade", COST_TRADE},
                            {"domestic", COST_DEVELOP}, {"conscript", COST_CONSCRIPT}};
constexpr int16_t DEFENCE_ACTION = 31;  // a commander left with 0 after the war's 30 cannot command

// The first month (0 = January 1560) a general reaches `cost` action points, -1 for never.
int months_until(const Busho& b, int cost) {
    // The monthly gain, with the division rounded down. Politics 60 and combat 70 give 26 a month:
    // from 10 points a cost of 60 is reached in month 2 (10, 36, 62).
    int growth = (b.politics + b.combat) / 5;
    int a = b.action;
    // Gives up after 20 years, which also ends the search for a general who gains nothing or for a
    // cost above the cap of 500.
    for (int m = 0; m < 240; ++m) {
        if (a >= cost) return m;
        a = std::min(a + growth, 500);
    }
    return -1;
}

struct JanuaryRow {
    int best_action = 0;
    bool can[6] = {};
    int lords = 0, lords_able = 0;
    // In months, 0 for January at once, -1 when no general of the clan gets there.
    int first_domestic = -1, first_conscription = -1;
};

// Reads the scenario from the global game state. The games run in processes of their own, so it is
// still as read when the report is printed.
JanuaryRow january_row(int k) {
    JanuaryRow row;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        if (game.countries[c].ruler != clans[k].daimyo) continue;
        int lord = find_castle_lord(c);
        ++row.lords;
        // A country without a castle lord counts in `lords` but can never count as able.
        if (lord >= 0 && game.bushos[lord].action >= DEFENCE_ACTION) ++row.lords_able;
    }
    for (int i = 0; i < BUSHO_MAX; ++i) {
        const Busho& b = game.bushos[i];
        if (b.country < 0 || b.country >= COUNTRY_COUNT || game.countries[b.country].ruler != clans[k].daimyo)
            continue;
        row.best_action = std::max<int>(row.best_action, b.action);
        for (int o = 0; o < 6; ++o)
            if (b.action >= ORDERS[o].cost) row.can[o] = true;
        // Each general is followed on his own, as if he spent no points, and the clan's figure is
        // that of the earliest one.
        int d = months_until(b, COST_DEVELOP), s = months_until(b, COST_CONSCRIPT);
        if (d >= 0 && (row.first_domestic < 0 || d < row.first_domestic)) row.first_domestic = d;
        if (s >= 0 && (row.first_conscription < 0 || s < row.first_conscription)) row.first_conscription = s;
    }
    return row;
}

void print_january() {
    std::printf("January %d (orders at once: L look 10, T transport 20, M march 30, R trade 50, D domestic\n"
                "60, C conscription 80; lords able to command a defence: 31 action points or more; months\n"
                "until the first order, 0 = January)\n\n", scenario_year);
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

// Must stay in rising order: the tables stop at the first entry beyond the report's years.
const int STANDING_AFTER[] = {1, 10, 25, 50, 100, 200, 300};
struct Period {
    int from, to;  // years, 1 = 1560
};
// The table stops at the first period that begins after the report's last year. With 40 years it
// stops at 51-100, and the 26-100 after it is not missed: cut to 26-40 it would only repeat the
// 26-50 row.
const Period PERIODS[] = {{1, 25}, {26, 50}, {51, 100}, {26, 100}, {101, 200}, {201, 300}};
const int STRONG_AFTER[] = {10, 25, 50, 100, 200, 300};

// The jobs' tempers, in the order they are reported.
std::vector<int> tempers_played() {
    std::vector<int> v;
    // Bit t of the option selects temper t, and the shift binds before the `&`. A value of 2 gives
    // only the aggressive computer.
    for (int t = 0; t < TEMPER_COUNT; ++t)
        if (world.modes.playability_tempers >> t & 1) v.push_back(t);
    return v;
}

// The computer-only games against one temper that ran to their end.
std::vector<const ComputerGame*> computer_games_of(int temper) {
    std::vector<const ComputerGame*> done;
    // The pointers lead into computer_games, which must not be resized while the list is in use.
    for (size_t j = 0; j < computer_games.size(); ++j)
        if (jobs[j].temper == temper && computer_games[j].finished) done.push_back(&computer_games[j]);
    return done;
}

// Ruined countries after `after` years: the median and the mean over the games.
void ruined_after(const std::vector<const ComputerGame*>& done, int after, int* median, double* mean) {
    std::vector<int> v;
    long sum = 0;
    for (const ComputerGame* g : done) {
        // Index 0 is the end of the first year, hence the - 1. A game decided before that year
        // gives its last count.
        v.push_back(at_year(g->ruined, after - 1));
        sum += v.back();
    }
    *median = median_of(v);
    *mean = v.empty() ? 0.0 : static_cast<double>(sum) / static_cast<double>(v.size());
}

// Of the games that saw their first year out (*of), those in which clan k held no country at its
// end (*lost).
void first_year_losses(const std::vector<const ComputerGame*>& done, int k, int* lost, int* of) {
    // Adds to *lost and *of without clearing them, so the caller must start both at 0.
    for (const ComputerGame* g : done) {
        if (!g->have_first_year) continue;
        ++*of;
        *lost += !g->held_first_year[k];
    }
}

void print_computer_games(int temper) {
    std::vector<const ComputerGame*> done = computer_games_of(temper);
    size_t started = 0;
    for (const Job& job : jobs) started += job.strategy < 0 && job.temper == temper;
    std::printf("\nComputer-only games: %zu of %zu ran %d years (or until united)\n", done.size(), started, years);
    // The tables below take the smallest and largest value of their lists, which needs at least
    // one finished game.
    if (done.empty()) return;

    std::printf("\nclans standing after    years  median  min-max\n");
    for (int after : STANDING_AFTER) {
        if (after > years) break;
        std::vector<int> v;
        v.reserve(done.size());
        for (const ComputerGame* g : done) v.push_back(at_year(g->standing, after - 1));
        std::printf("%29d  %6d  %d-%d\n", after, median_of(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
    }

    std::printf("\nconquests a year (countries changing hands)   median  mean  game-years without one\n");
    for (const Period& p : PERIODS) {
        if (p.from > years) break;
        int to = std::min(p.to, years);
        std::vector<double> rates;
        long total = 0, played = 0, idle = 0;
        for (const ComputerGame* g : done) {
            // Unlike the tables that use at_year, a decided game adds nothing after its last year.
            // One with 40 years of figures gives the period 26-50 only its years 26 to 40, and the
            // period 51-100 nothing.
            int last = std::min(to, static_cast<int>(g->changes.size()));
            if (last < p.from) continue;
            int sum = 0;
            for (int y = p.from; y <= last; ++y) {
                sum += g->changes[static_cast<size_t>(y - 1)];
                idle += g->changes[static_cast<size_t>(y - 1)] == 0;
            }
            played += last - p.from + 1;
            total += sum;
            // The median is over the games' yearly rates, the mean over all the years played. 10
            // conquests in 25 years and 6 in 5 years have rates 0.4 and 1.2: the median is 0.40,
            // the mean 16 / 30 = 0.53.
            rates.push_back(static_cast<double>(sum) / (last - p.from + 1));
        }
        std::printf("  years %3d-%-3d %31.2f  %4.2f  %5.1f%%\n", p.from, to, median_of(rates),
                    played ? static_cast<double>(total) / played : 0.0, share(static_cast<int>(idle), static_cast<int>(played)));
    }

    std::printf("\ncountries holding %d soldiers or more, after   years  median  min-max\n", STRONG_GARRISON);
    for (int after : STRONG_AFTER) {
        if (after > years) break;
        std::vector<int> v;
        v.reserve(done.size());
        for (const ComputerGame* g : done) v.push_back(at_year(g->strong, after - 1));
        std::printf("%47d  %6d  %d-%d\n", after, median_of(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
    }

    std::printf("\ncountries ruined (a year brings under %d: town / 2 + kokudaka / 2 + loyalty / 2), after\n"
                "                                       years  median  mean\n", RUINED_INCOME);
    for (int after : STRONG_AFTER) {
        if (after > years) break;
        int median = 0;
        double mean = 0;
        ruined_after(done, after, &median, &mean);
        std::printf("%45d  %6d  %4.1f\n", after, median, mean);
    }

    std::printf("\nborders between clans the computer cannot cross, after   years  by its rice  by the garrison\n"
                "(median; its rice no more than its soldiers / no army of five bands large enough)\n");
    const int BLOCKED_AFTER[] = {10, 30, 50, 100, 200, 300};
    for (int after : BLOCKED_AFTER) {
        if (after > years) break;
        std::vector<int> rice, garrison;
        for (const ComputerGame* g : done) {
            rice.push_back(at_year(g->granary_blocked, after - 1));
            garrison.push_back(at_year(g->garrison_blocked, after - 1));
        }
        std::printf("%62d  %11d  %15d\n", after, median_of(rice), median_of(garrison));
    }

    std::vector<int> united;
    // Years are counted from each game's own start and moved to the scenario's year. The median
    // below covers the united games only.
    for (const ComputerGame* g : done)
        if (g->united) united.push_back(g->end_year - g->first_year + scenario_year);
    std::printf("\nunited: %zu of %zu games (%.1f%%)", united.size(), done.size(),
                share(static_cast<int>(united.size()), static_cast<int>(done.size())));
    if (!united.empty())
        std::printf(", median year %d, first %d", median_of(united), *std::min_element(united.begin(), united.end()));
    std::printf("\n\nclans destroyed in %d (share of games):", scenario_year);
    int listed = 0;
    for (int k = 0; k < clan_count; ++k) {
        int lost = 0, of = 0;
        first_year_losses(done, k, &lost, &of);
        if (lost == 0) continue;
        // Starts a new line before every fourth name, the first included; clans that lost no game
        // were skipped before they could count.
        std::printf("%s ", listed++ % 4 == 0 ? "\n " : "");
        print_name(clans[k].daimyo, 0);
        std::printf(" %.1f%%", share(lost, of));
    }
    std::printf("%s\n", listed ? "" : " none");
}

// Scripted games of strategy s and clan k against the temper.
std::vector<const PlayerGame*> games_of(int s, int k, int temper) {
    std::vector<const PlayerGame*> v;
    // Starts where the scripted jobs begin; the same offset leads from the job to its result.
    for (size_t j = computer_games.size(); j < jobs.size(); ++j)
        if (jobs[j].strategy == s && jobs[j].clan == k && jobs[j].temper == temper &&
            player_games[j - computer_games.size()].finished)
            v.push_back(&player_games[j - computer_games.size()]);
    return v;
}

void print_players(int temper) {
    bool any = false;
    for (int s = 0; s < STRATEGY_COUNT; ++s) any = any || (world.modes.playability_strategies >> s & 1);
    if (!any) return;
    std::printf("\nScripted players, %d seeds a clan (turn: games in which the player had a turn; 5y, 20y:\n"
                "games he still held a country after 5 and 20 years; held: countries at the end, mean;\n"
                "united: games, median year of unification within %d years, '-' when under half)\n",
                seed_count, scripted_player_years(STRATEGY_CONQUER, years));
    for (int s = 0; s < STRATEGY_COUNT; ++s) {
        if (!(world.modes.playability_strategies >> s & 1)) continue;
        int years_played = scripted_player_years(s, years);
        std::printf("\n%-8s (%d years)  turn   5y  20y   held", strategy_names[s], years_played);
        if (s == STRATEGY_CONQUER) std::printf("  united  median");
        std::printf("\n");
        for (int k = 0; k < clan_count; ++k) {
            std::vector<const PlayerGame*> v = games_of(s, k, temper);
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
                    std::sort(united_years.begin(), united_years.end());
                    // The index is taken over all the games, with those that did not unite placed
                    // after the sorted years. With 6 of 10 united it is entry 4, the fifth year;
                    // as more than half united, it always falls inside the list.
                    std::printf("%6d", united_years[(v.size() - 1) / 2]);
                } else {
                    std::printf("%6s", "-");
                }
            }
            std::printf("\n");
        }
    }
}

// The goals' figures against one temper, on one line each, for docs/balance.md.
void print_goals(int temper) {
    std::vector<const ComputerGame*> done = computer_games_of(temper);
    std::printf("\nGoals against the %s computer\n", TEMPER_NAMES[temper]);
    if (world.modes.playability_strategies >> STRATEGY_REST & 1) {
        int turned = 0, lost5 = 0, games = 0;
        for (int k = 0; k < clan_count; ++k) {
            std::vector<const PlayerGame*> v = games_of(STRATEGY_REST, k, temper);
            // A clan without a finished game does not count as one whose player always reaches his
            // turn.
            bool all = !v.empty();
            for (const PlayerGame* p : v) {
                all = all && p->first_turn;
                lost5 += !player_survived(*p, 5);
                ++games;
            }
            turned += all;
        }
        std::printf("  clans whose player reaches his first turn in every game: %d of %d\n", turned, clan_count);
        std::printf("  resting player destroyed within 5 years: %.1f%% of %d games\n", share(lost5, games), games);
    }
    int worst = -1;
    double worst_share = 0;
    for (int k = 0; k < clan_count; ++k) {
        int lost = 0, of = 0;
        first_year_losses(done, k, &lost, &of);
        // The first clan is taken whatever its share, even 0; after that only a larger share
        // replaces it, so of equals the earlier clan is named.
        if (worst < 0 || share(lost, of) > worst_share) worst = k, worst_share = share(lost, of);
    }
    if (worst >= 0) {
        std::printf("  clan most often destroyed in its first year: ");
        print_name(clans[worst].daimyo, 0);
        std::printf(" %.1f%%\n", worst_share);
    }
    if (world.modes.playability_strategies >> STRATEGY_DEVELOP & 1) {
        int least = -1, least_share = 0;
        for (int k = 0; k < clan_count; ++k) {
            std::vector<const PlayerGame*> v = games_of(STRATEGY_DEVELOP, k, temper);
            int lived = 0;
            for (const PlayerGame* p : v) lived += player_survived(*p, 20);
            // As above but for the smallest number: of equals the earlier clan stays.
            if (least < 0 || lived < least_share) least = k, least_share = lived;
        }
        if (least >= 0) {
            std::printf("  develop survives 20 years, fewest: ");
            print_name(clans[least].daimyo, 0);
            std::printf(" %d of %d\n", least_share, seed_count);
        }
    }
    if (years >= 26 && !done.empty()) {
        long total = 0, played = 0;
        for (const ComputerGame* g : done) {
            int last = std::min(100, static_cast<int>(g->changes.size()));
            for (int y = 26; y <= last; ++y) total += g->changes[static_cast<size_t>(y - 1)];
            // The years from 26 to the last, both included: a game with 30 years of figures adds
            // 5, one with 20 adds none.
            played += std::max(0, last - 25);
        }
        std::printf("  conquests a year in years 26-100 (mean): %.2f\n",
                    played ? static_cast<double>(total) / static_cast<double>(played) : 0.0);
    }
    for (int after : {50, 100}) {
        if (after > years || done.empty()) continue;
        int median = 0;
        double mean = 0;
        ruined_after(done, after, &median, &mean);
        std::printf("  countries ruined after %d years: %.1f (median %d)\n", after, mean, median);
    }
}

}  // namespace

// Compares whole calendar years: from 1560, a clan destroyed in March 1565 survived 5 years and
// one destroyed in December 1564 did not. A player who united the land passes for any `after`,
// because his game stops early. end_year must already be counted from scenario_year, as
// take_message leaves it.
bool player_survived(const PlayerGame& p, int after) {
    if (p.countries > 0) return p.end_year - scenario_year >= after || p.united_year != 0;
    return p.end_year - scenario_year >= after;
}

// Reads the scenario, lists the clans and the jobs, runs the games and prints the figures, then
// writes the two files and leaves the program. What the games' processes need (the jobs, the
// clans, the starting rulers, the years) must be set before run_game_processes.
void run_playability_report(const char* scenario_path, const HostOptions& options) {
    if (!read_scenario(scenario_path)) {
        std::fprintf(stderr, "the initial-values file cannot be read: %s\n", scenario_path);
        std::exit(1);
    }
    scenario = scenario_path;
    scenario_year = scenario_start_year(game.countries);
    host_options = options;
    years = world.modes.playability_years;
    first_seed = options.seed >= 0 ? options.seed : 0;
    // Without a number asked for, 256 games cover every value a seed takes after the wrap.
    seed_count = world.modes.balance_runs > 0 ? world.modes.balance_runs : 256;
    for (int c = 0; c < COUNTRY_COUNT; ++c) last_rulers[c] = game.countries[c].ruler;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        int k = clan_index(game.countries[c].ruler);
        // The first country of a ruler not met before makes a new clan, with that country as its
        // home for the time being.
        if (k < 0) {
            k = clan_count++;
            clans[k] = Clan{game.countries[c].ruler, static_cast<int16_t>(c), 0};
        }
        ++clans[k].countries;
        int lord = find_castle_lord(c);
        // The daimyo's own seat replaces the provisional home. A clan whose daimyo is castle lord
        // nowhere keeps the first country found.
        if (lord >= 0 && lord == game.countries[c].ruler) clans[k].home = static_cast<int16_t>(c);
    }
    PlainOutput csv_output, plot_output;
    // Either file pointer may be null from here on; that is looked at only when the files are
    // written.
    std::FILE* csv = open_report_output(world.modes.balance_csv_path, scenario_path, &csv_output);
    std::FILE* plot = open_report_output(world.modes.balance_plot_path, scenario_path, &plot_output);

    // The longest games first, so that the last ones to finish are short.
    const std::vector<int> tempers = tempers_played();
    // These jobs must come before the scripted ones, as the results are found by position. With 2
    // tempers, 4 seeds and 3 clans they are jobs 0 to 7, each strategy then adds 24, and job 8 is
    // player_games[0].
    for (int t : tempers)
        for (int i = 0; i < seed_count; ++i)
            jobs.push_back(Job{-1, -1, static_cast<int16_t>(i), static_cast<int8_t>(t)});
    const size_t computer_jobs = jobs.size();
    const int order[] = {STRATEGY_CONQUER, STRATEGY_DEVELOP, STRATEGY_REST};
    for (int s : order) {
        if (!(world.modes.playability_strategies >> s & 1)) continue;
        for (int t : tempers)
            for (int i = 0; i < seed_count; ++i)
                for (int k = 0; k < clan_count; ++k)
                    jobs.push_back(Job{static_cast<int8_t>(s), static_cast<int8_t>(k), static_cast<int16_t>(i),
                                       static_cast<int8_t>(t)});
    }
    // Both lists must have their full size before the games run, because take_message and
    // job_finished index them without a check.
    computer_games.assign(computer_jobs, ComputerGame{});
    player_games.assign(jobs.size() - computer_games.size(), PlayerGame{});
    int parallel = world.modes.playability_jobs > 0 ? world.modes.playability_jobs : machine_cores();
    run_game_processes(static_cast<int>(jobs.size()), parallel, sizeof(PlayMessage), start_job, take_message,
                       job_finished);

    // Printed only when the seeds do not wrap. Seeds from 250 with 10 games appear as \"250-255
    // and on from 0\".
    int last_seed = (first_seed + seed_count - 1) % 256;
    std::printf("Playability of %s: seeds %d-%d%s, computer-only games of %d years\n\n", scenario_path, first_seed,
                first_seed + seed_count - 1 > 255 ? 255 : last_seed,
                first_seed + seed_count - 1 > 255 ? " and on from 0" : "", years);
    print_january();
    for (int t : tempers) {
        std::printf("\n=== Against the %s computer%s ===\n", TEMPER_NAMES[t], t ? " (the hard setting)" : "");
        print_computer_games(t);
        print_players(t);
    }
    for (int t : tempers) print_goals(t);

    int failed = 0;
    // A game that failed is left out of the tables and the files and still makes the program's
    // exit status 1.
    for (const ComputerGame& g : computer_games) failed += !g.finished;
    for (const PlayerGame& p : player_games) failed += !p.finished;
    if (failed) std::printf("\n%d games did not run to their end (a missing or broken data file?)\n", failed);
    std::fflush(stdout);

    // The CSV and the plot hold the games against every temper played, in the order of the
    // report's sections.
    PlayabilityRecord record;
    record.first_year = scenario_year;
    record.years = years;
    record.clan_count = clan_count;
    // Kept in the same order as clans, so that the clan number in each player's row of the record
    // points to the right daimyo.
    for (int k = 0; k < clan_count; ++k) record.clans[k] = clans[k].daimyo;
    for (int t : tempers) {
        // One pass for each temper puts the record in the order of the report's sections, although
        // the scripted jobs are sorted by strategy first.
        for (size_t i = 0; i < computer_games.size(); ++i) {
            const ComputerGame& g = computer_games[i];
            if (!g.finished || jobs[i].temper != t) continue;
            record.computer.push_back(PlayabilityComputerGame{(first_seed + jobs[i].seed_index) % 256, t, g.standing,
                                                              g.changes, g.strong, g.united});
        }
        for (size_t j = computer_games.size(); j < jobs.size(); ++j) {
            const PlayerGame& p = player_games[j - computer_games.size()];
            if (!p.finished || jobs[j].temper != t) continue;
            record.players.push_back(PlayabilityPlayerGame{jobs[j].strategy, jobs[j].clan,
                                                           (first_seed + jobs[j].seed_index) % 256, t, p});
        }
    }
    // With no open file the writer is not called and false is passed on, but the output is still
    // handed to finish_report_output.
    bool written = finish_report_output(&csv_output, csv && write_playability_csv(csv, record),
                                        world.modes.balance_csv_path);
    // The call stands before `&& written` so that the plot is finished even when the CSV file
    // failed.
    written = finish_report_output(&plot_output, plot && write_playability_plot(plot, record),
                                   world.modes.balance_plot_path) &&
              written;
    std::exit(failed || !written ? 1 : 0);
}
