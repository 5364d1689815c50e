// The scripted players. Each key the game asks for is decided then, from what the screen shows
// and what the player can see of the tables (his own countries; of his neighbours, what the
// status panel and the look order show: soldiers, rice, each general's figures), the way a
// person who knows the keys would type it: an order is planned at the turn menu as the
// keys that give it, and the game's own commands carry it out. A plan the game does not follow
// (a prompt that was not expected) is dropped and the screen is read afresh.
#include "reports/scripted_player.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "battle/battle_state.h"
#include "commands/effects.h"
#include "tables/game_state.h"
#include "host/host.h"
#include "ui/console.h"
#include "frame/screen.h"
#include "text/text.h"

const char* const strategy_names[STRATEGY_COUNT] = {"rest", "develop", "conquer"};
int32_t scripted_player_turns = 0;

namespace {

constexpr int16_t COST_MARCH = 30;
constexpr int ARMY_MAX = 5;
constexpr int SOLDIERS_MAX = 100;
constexpr uint16_t KEY_DOWN_CODE = SCAN_DOWN << 8, KEY_UP_CODE = SCAN_UP << 8, KEY_LEFT_CODE = SCAN_LEFT << 8,
                   KEY_RIGHT_CODE = SCAN_RIGHT << 8;

int strategy = STRATEGY_REST;
int chosen_country = 0;
int chosen_temper = 0;
uint32_t clock_ticks = 0;

// The keys of the plan being typed; at_menu tells the one that answers the turn menu.
struct Planned {
    uint16_t key;
    bool at_menu;
};
Planned plan[512];
int plan_next = 0, plan_end = 0;

// Guards against a screen the script does not understand: the menus of one country's turn,
// and the unexpected prompts in a row.
int turn_country = -1, turn_month = -1, turn_year = -1, menus_this_turn = 0;
int unknown_in_a_row = 0;

void push(uint16_t key, bool at_menu = false) {
    if (plan_end < static_cast<int>(sizeof plan / sizeof plan[0])) plan[plan_end++] = Planned{key, at_menu};
}

void push_number(int n) {
    char digits[16];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0) push(static_cast<uint16_t>(digits[--len]));
    push(KEY_ENTER);
}

bool screen_shows(const char* text) {
    char row[SCREEN_COLS + 1];
    for (int r = 0; r < screen.rows; ++r) {
        for (int c = 0; c < SCREEN_COLS; ++c) {
            const TextCell& cell = screen.cells[r][c];
            row[c] = cell.kind == CELL_EMPTY || cell.byte == 0 ? ' ' : static_cast<char>(cell.byte);
        }
        row[SCREEN_COLS] = 0;
        if (std::strstr(row, text)) return true;
    }
    return false;
}

// The picker's list as it shows it: the generals of a country with min_action action points,
// in slot order; `left_out` is not listed (-1 for nobody).
int picker_entries(int country, int min_action, int left_out, int16_t* out) {
    int n = 0;
    for (int j = 0; j < BUSHO_MAX; ++j)
        if (j != left_out && game.bushos[j].country == country && game.bushos[j].action >= min_action)
            out[n++] = static_cast<int16_t>(j);
    return n;
}

// The cursor of a picker being typed into: its page and row, as the picker moves them.
struct PickerCursor {
    int page = 0, row = 0, last = -1;
};

int page_size() { return world.modes.screen_rows - 4 < 1 ? 1 : world.modes.screen_rows - 4; }

// The keys that move the cursor to list position q and mark it.
void pick_position(PickerCursor& at, int q) {
    int size = page_size();
    int page = q / size, row = q % size;
    while (at.page < page) {
        push(KEY_RIGHT_CODE);
        ++at.page;
        at.row = size - 1;
        while (at.page * size + at.row > at.last) --at.row;
    }
    while (at.page > page) {
        push(KEY_LEFT_CODE);
        --at.page;
    }
    for (; at.row < row; ++at.row) push(KEY_DOWN_CODE);
    for (; at.row > row; --at.row) push(KEY_UP_CODE);
    push(KEY_SPACE);
}

// Marks the generals `who` in a picker showing `list`.
void pick_generals(const int16_t* list, int n, const int16_t* who, int count) {
    PickerCursor at;
    at.last = n - 1;
    int positions[BUSHO_MAX];
    int marked = 0;
    for (int w = 0; w < count; ++w)
        for (int q = 0; q < n; ++q)
            if (list[q] == who[w]) positions[marked++] = q;
    std::sort(positions, positions + marked);
    for (int m = 0; m < marked; ++m) pick_position(at, positions[m]);
}

void pick_one(int country, int min_action, int b) {
    int16_t list[BUSHO_MAX];
    int n = picker_entries(country, min_action, -1, list);
    int16_t who = static_cast<int16_t>(b);
    pick_generals(list, n, &who, 1);
}

int generals_of(int c, int16_t* out) { return picker_entries(c, 0, -1, out); }

int neighbour_at(const Country& c, int k) {
    return (c.neighbors[2 * k] - '0') * 10 + (c.neighbors[2 * k + 1] - '0') - 1;
}

int neighbour_count(const Country& c) { return static_cast<int>(strnlen(c.neighbors, sizeof c.neighbors)) / 2; }

// --- the orders, each planned as the keys that give it --------------------------------------

// The soldiers a country's rice feeds: an ordinary September brings twice the yearly income
// (kokudaka / 2 + loyalty / 4) and takes a unit a soldier; a player keeps a margin for the bad
// harvests and rests at one and a half times the income.
int feedable(int c) {
    const Country& k = game.countries[c];
    return (k.kokudaka / 2 + k.loyalty / 4) * 3 / 2 - total_soldiers(c);
}

// The most a general can conscript: what the gold pays for, up to 100, and no more soldiers
// than the country's rice feeds.
int conscription_amount(int c, int b) {
    const Country& k = game.countries[c];
    int feedable = ::feedable(c);
    int amount = static_cast<int>(k.gold / game.soldier_rate);
    amount = std::min(amount, SOLDIERS_MAX - game.bushos[b].soldiers);
    return std::min(amount, feedable);
}

// Domestic orders, rice sales and conscription. False when nothing is worth ordering.
bool plan_development(int c) {
    const Country& k = game.countries[c];
    int16_t gens[BUSHO_MAX];
    int n = generals_of(c, gens);
    // The general who conscripts: the best fighter who can and still has room.
    int recruiter = -1, recruits = 0;
    for (int i = 0; i < n; ++i) {
        const Busho& b = game.bushos[gens[i]];
        if (b.action < COST_CONSCRIPT || b.soldiers >= SOLDIERS_MAX) continue;
        if (recruiter == -1 || b.combat > game.bushos[recruiter].combat) recruiter = gens[i];
    }
    if (recruiter != -1) recruits = conscription_amount(c, recruiter);
    if (recruits < 1) recruiter = -1;
    // Soldiers come first: the gold for as many as the rice income feeds and the generals
    // have room for is kept for them, whoever will conscript them.
    int room = 0;
    for (int i = 0; i < n; ++i)
        room += SOLDIERS_MAX - std::min<int>(SOLDIERS_MAX, game.bushos[gens[i]].soldiers);
    int wanted = std::min(room, feedable(c));
    int reserve = wanted > 0 ? static_cast<int>(wanted * game.soldier_rate) + 1 : 0;

    // A domestic order by someone else, with the gold the conscription leaves.
    int spare = k.gold - reserve;
    if (spare >= 20) {
        int field = k.loyalty < 100 ? 3 : k.kokudaka < k.town ? 2 : 1;
        int best = -1;
        for (int i = 0; i < n; ++i) {
            const Busho& b = game.bushos[gens[i]];
            if (gens[i] == recruiter || b.action < COST_DEVELOP) continue;
            int merit = field == 3 ? b.charisma : b.politics;
            int best_merit = best == -1   ? -1
                             : field == 3 ? game.bushos[best].charisma
                                          : game.bushos[best].politics;
            if (merit > best_merit) best = gens[i];
        }
        // Building and reclaiming cost the people's loyalty a point for every point of the
        // square root of the gold, and bring politics / 30 of it: below 30 politics they do
        // more harm than good.
        if (best != -1 && (field == 3 || game.bushos[best].politics >= 30)) {
            push('2', true);
            push(static_cast<uint16_t>('0' + field));
            pick_one(c, COST_DEVELOP, best);
            push_number(std::min(spare, 100));
            return true;
        }
    }
    if (recruiter != -1) {
        push('5', true);
        push('2');
        pick_one(c, COST_CONSCRIPT, recruiter);
        push_number(recruits);
        return true;
    }
    // Rice beyond a year and a half of the soldiers' food, sold.
    int total = total_soldiers(c);
    int surplus = k.rice - total * 3 / 2 - 50;
    if (surplus > 20 && k.gold < 900) {
        int most = k.rice;
        if (k.gold + k.rice * game.rice_rate > 999.0)
            most = static_cast<int>((999 - k.gold) / game.rice_rate);
        int amount = std::min(surplus, most);
        for (int i = 0; i < n && amount > 0; ++i) {
            if (game.bushos[gens[i]].action < COST_TRADE) continue;
            push('3', true);
            push('1');
            pick_one(c, COST_TRADE, gens[i]);
            push_number(amount);
            return true;
        }
    }
    return false;
}

bool is_seat(int c) { return find_castle_lord(c) == game.countries[c].ruler; }

double band_power(int b);

// What the conquest's plans ask of every country, counted in one pass over the generals when
// a turn menu is planned: the plans ask it of each neighbour for each general they weigh, and
// a scan of every general per question made a plan's cost grow with the square of them.
// Nothing changes the generals while a plan is made, so the counts hold for the whole plan.
struct Census {
    int16_t soldiers[COUNTRY_COUNT];  // total_soldiers(c), its 16-bit sum as the rules count it
    int largest_army[COUNTRY_COUNT];  // largest_army(c)
    double power[COUNTRY_COUNT];      // band_power of its generals, summed in slot order
    int16_t first_lord[COUNTRY_COUNT];  // its first lord or daimyo in slot order, -1 for none
};
Census census;

void take_census() {
    uint16_t sums[COUNTRY_COUNT] = {};
    int16_t top[COUNTRY_COUNT][ARMY_MAX];  // the largest bands, most soldiers first
    int tops[COUNTRY_COUNT] = {};
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        census.power[c] = 0;
        census.first_lord[c] = -1;
    }
    for (int i = 0; i < BUSHO_MAX; ++i) {
        const Busho& b = game.bushos[i];
        int c = b.country;
        if (c < 0 || c >= COUNTRY_COUNT) continue;
        sums[c] = static_cast<uint16_t>(sums[c] + b.soldiers);
        census.power[c] += band_power(i);
        if (census.first_lord[c] < 0 && (b.rank == RANK_DAIMYO || b.rank == RANK_LORD))
            census.first_lord[c] = static_cast<int16_t>(i);
        if (b.action < 0) continue;  // generals_of leaves out, as the picker does, one below zero
        int at = tops[c] < ARMY_MAX ? tops[c]++ : ARMY_MAX;
        if (at == ARMY_MAX && b.soldiers <= top[c][ARMY_MAX - 1]) continue;
        if (at == ARMY_MAX) at = ARMY_MAX - 1;
        for (; at > 0 && top[c][at - 1] < b.soldiers; --at) top[c][at] = top[c][at - 1];
        top[c][at] = b.soldiers;
    }
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        census.soldiers[c] = static_cast<int16_t>(sums[c]);
        int army = 0;
        for (int i = 0; i < tops[c]; ++i) army += top[c][i];
        census.largest_army[c] = std::min(army, census.soldiers[c] * 7 / 10);
    }
}

bool has_enemy_neighbour(int c) {
    const Country& k = game.countries[c];
    for (int j = 0; j < neighbour_count(k); ++j) {
        int t = neighbour_at(k, j);
        if (t >= 0 && t < COUNTRY_COUNT && game.countries[t].ruler != k.ruler) return true;
    }
    return false;
}

// The largest army a country could send: its five largest bands, leaving three tenths home.
int largest_army(int c) { return census.largest_army[c]; }

// Whether `home` soldiers left in c would still keep every enemy neighbour but `except` from
// attacking, as a player reckons the computer's caution: against the cautious computer three
// to two, two to one at a seat; against the aggressive one six to five, three to two at a seat.
bool home_holds(int c, int home, int except) {
    const Country& k = game.countries[c];
    double needed = chosen_temper ? home * (is_seat(c) ? 1.5 : 1.2) : home * (is_seat(c) ? 2.0 : 1.5);
    for (int j = 0; j < neighbour_count(k); ++j) {
        int t = neighbour_at(k, j);
        if (t < 0 || t >= COUNTRY_COUNT || t == except || game.countries[t].ruler == k.ruler) continue;
        if (largest_army(t) > needed) return false;
    }
    return true;
}

// The country of the clan where the next war is likeliest: the one whose weakest enemy
// neighbour is weakest beside its own soldiers; -1 when the clan has no border.
int spearhead(int16_t ruler) {
    int best = -1;
    double best_odds = 0;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        if (game.countries[c].ruler != ruler) continue;
        const Country& k = game.countries[c];
        for (int j = 0; j < neighbour_count(k); ++j) {
            int t = neighbour_at(k, j);
            if (t < 0 || t >= COUNTRY_COUNT || game.countries[t].ruler == ruler) continue;
            double odds = (census.soldiers[t] + 1.0) / (census.soldiers[c] + 1.0);
            if (best == -1 || odds < best_odds) {
                best = c;
                best_odds = odds;
            }
        }
    }
    return best;
}

// The country of the clan shortest of rice for its soldiers, when one has less than a year's
// food for them; -1 when none.
int hungriest(int16_t ruler) {
    int best = -1;
    double best_ratio = 1.0;
    for (int c = 0; c < COUNTRY_COUNT; ++c) {
        if (game.countries[c].ruler != ruler) continue;
        double ratio = (game.countries[c].rice + 1.0) / (census.soldiers[c] + 1.0);
        if (ratio < best_ratio) {
            best = c;
            best_ratio = ratio;
        }
    }
    return best;
}

// Generals the spearhead can use, sent from a country that keeps enough to hold without them
// (a country with no enemy beside it keeps only its lord), and rice and gold sent where they
// are short. False when there is nothing to send.
bool plan_consolidation(int c) {
    int16_t ruler = game.countries[c].ruler;
    int front = spearhead(ruler);
    if (front < 0) return false;
    bool interior = !has_enemy_neighbour(c);
    if (front != c) {
        int16_t list[BUSHO_MAX];
        int n = picker_entries(c, COST_MARCH, -1, list);
        int16_t movers[BUSHO_MAX];
        int m = 0, home = census.soldiers[c];
        for (int q = 0; q < n; ++q) {
            const Busho& b = game.bushos[list[q]];
            if (b.rank != RANK_GENERAL || b.soldiers == 0) continue;
            if (!interior && !home_holds(c, home - b.soldiers, -1)) continue;
            movers[m++] = list[q];
            home -= b.soldiers;
        }
        if (m > 0) {
            push('6', true);
            push('2');
            push_number(front + 1);
            PickerCursor at;
            at.last = n - 1;
            for (int q = 0, w = 0; q < n && w < m; ++q)
                if (list[q] == movers[w]) {
                    pick_position(at, q);
                    ++w;
                }
            push(KEY_ENTER);
            return true;
        }
    }
    // A border country sends only rice, and only to one with less than half a year's food,
    // which its neighbours would attack with any army and which would starve in a battle.
    int dest = hungriest(ruler);
    if (!interior && (dest < 0 || dest == c || game.countries[dest].rice * 2 >= census.soldiers[dest]))
        return false;
    if (dest < 0 || dest == c) dest = front;
    if (dest == c) return false;
    const Country& k = game.countries[c];
    const Country& f = game.countries[dest];
    int keep = census.soldiers[c] * 3 / 2 + 20;
    int rice = std::max(0, k.rice - keep);
    int gold = k.gold > 60 && interior ? k.gold / 2 : 0;
    if (f.rice + rice >= 999) rice = std::max(0, 999 - f.rice);
    if (f.gold + gold >= 999) gold = std::max(0, 999 - f.gold);
    if (rice < 20 && gold < 20) return false;
    int carrier = -1;
    for (int i = 0; i < BUSHO_MAX && carrier < 0; ++i)
        if (game.bushos[i].country == c && game.bushos[i].action >= 20) carrier = i;
    if (carrier < 0) return false;
    push('4', true);
    push_number(dest + 1);
    push_number(gold);
    push_number(rice);
    pick_one(c, 20, carrier);
    return true;
}

// A band's weight in battle: its soldiers, each the stronger by the square root of combat
// times the square root of training (a blow grows with the square root of soldiers × combat ×
// √training, and a band lasts as long as it has soldiers).
double band_power(int b) {
    const Busho& g = game.bushos[b];
    return g.soldiers * std::sqrt(g.combat * std::sqrt(static_cast<double>(g.training)));
}

// Whether the lord who would command a country's defence (its first lord, as the look order
// lists them) lacks the action points a war costs: such a country falls without a battle.
bool lord_cannot_command(int t) {
    int lord = census.first_lord[t];
    return lord >= 0 && game.bushos[lord].action <= COST_MARCH;
}

// A march on the neighbour whose defence is weakest beside the army, led by its strongest
// band; the lord stays home, and home must still hold against the other neighbours. The army
// need not outnumber a garrison whose rice runs out within the month's battle, whose lord
// cannot command, or whose bands are less drilled. False when there is none.
bool plan_war(int c) {
    const Country& k = game.countries[c];
    if (k.rice < 2) return false;
    int16_t gens[BUSHO_MAX];
    int n = generals_of(c, gens);
    int16_t army[ARMY_MAX];
    int size = 0;
    // The generals who can march, most soldiers first.
    int16_t ready[BUSHO_MAX];
    int r = 0;
    for (int i = 0; i < n; ++i) {
        const Busho& b = game.bushos[gens[i]];
        if (b.rank == RANK_GENERAL && b.soldiers > 0 && b.action >= COST_MARCH) ready[r++] = gens[i];
    }
    std::stable_sort(ready, ready + r, [](int16_t a, int16_t b) { return band_power(a) > band_power(b); });
    int soldiers = 0;
    for (int i = 0; i < r && size < ARMY_MAX; ++i) {
        army[size++] = ready[i];
        soldiers += game.bushos[ready[i]].soldiers;
    }
    // The commander must keep action points after the war's cost, and the war is lost when
    // his band falls: the strongest band leads.
    int commander = -1;
    for (int i = 0; i < size; ++i)
        if (game.bushos[army[i]].action > COST_MARCH &&
            (commander == -1 || band_power(army[i]) > band_power(army[commander])))
            commander = i;
    if (commander == -1) return false;
    std::swap(army[0], army[commander]);

    int target = -1;
    double best = 0;
    double mine = 0;
    for (int i = 0; i < size; ++i) mine += band_power(army[i]);
    for (int j = 0; j < neighbour_count(k); ++j) {
        int t = neighbour_at(k, j);
        if (t < 0 || t >= COUNTRY_COUNT || game.countries[t].ruler == k.ruler) continue;
        int enemy = census.soldiers[t];
        double theirs = census.power[t];
        // A garrison eats its rice at a thirtieth of its soldiers a day and loses the battle
        // when it runs out.
        if (game.countries[t].rice < enemy) theirs *= std::max(0.2, game.countries[t].rice / (enemy + 0.5));
        if (lord_cannot_command(t)) theirs = 0;
        else if (mine <= theirs * 0.75) continue;
        // Home must hold after the army leaves, unless it could not hold anyway.
        int home = census.soldiers[c] - soldiers;
        if (!home_holds(c, home, t) && home_holds(c, census.soldiers[c], t)) continue;
        // The weakest first; a daimyo's seat, whose fall takes his whole clan, before others.
        double odds = (theirs + 1.0) / (mine + 1.0) * (is_seat(t) ? 0.5 : 1.0);
        if (target == -1 || odds < best) {
            target = t;
            best = odds;
        }
    }
    if (target == -1) return false;
    // Rice for the whole month's battle where home keeps half a year's food without it.
    int provisions = std::min(k.rice * 2 / 3, soldiers);
    provisions = std::max(provisions, std::min(soldiers, k.rice - (census.soldiers[c] - soldiers) / 2));
    if (provisions < 1) provisions = 1;

    push('5', true);
    push('3');
    push_number(target + 1);
    int16_t list[BUSHO_MAX];
    int listed = picker_entries(c, COST_MARCH, -1, list);
    pick_generals(list, listed, &army[0], 1);
    listed = picker_entries(c, COST_MARCH, army[0], list);
    if (size > 1) {
        pick_generals(list, listed, army + 1, size - 1);
        push(KEY_ENTER);
    } else if (listed > 0) {
        push(KEY_ESC);
    }
    push_number(provisions);
    push('1');
    return true;
}

// Drill for a general who leads soldiers and has action points to spare beyond a war's cost:
// a band's blows grow with the fourth root of its training, and the computer drills its own
// every other turn. The one drilled is the one it strengthens most.
bool plan_training(int c) {
    int16_t gens[BUSHO_MAX];
    int n = generals_of(c, gens);
    int best = -1;
    double best_gain = 0;
    for (int i = 0; i < n; ++i) {
        const Busho& b = game.bushos[gens[i]];
        if (b.soldiers == 0 || b.action <= COST_TRAIN + COST_MARCH || b.training >= 999) continue;
        double gain = b.soldiers * b.combat * (std::sqrt(b.training + 25.0) - std::sqrt(static_cast<double>(b.training)));
        if (best == -1 || gain > best_gain) {
            best = gens[i];
            best_gain = gain;
        }
    }
    if (best == -1) return false;
    push('5', true);
    push('1');
    pick_one(c, COST_TRAIN, best);
    return true;
}

// The turn menu: the next order of the strategy, or a rest.
void plan_menu() {
    int c = game.current_country;
    if (c != turn_country || game.month != turn_month || game.year != turn_year) {
        turn_country = c;
        turn_month = game.month;
        turn_year = game.year;
        menus_this_turn = 0;
        ++scripted_player_turns;
    }
    // A turn that keeps coming back to the menu without ending is ended.
    if (++menus_this_turn <= 40 && strategy != STRATEGY_REST) {
        if (strategy == STRATEGY_CONQUER) take_census();
        if (strategy == STRATEGY_CONQUER && (plan_war(c) || plan_consolidation(c))) return;
        if (plan_development(c)) return;
        if (strategy == STRATEGY_CONQUER && plan_training(c)) return;
    }
    push('8', true);
}

// The defenders of an attacked country: the lord alone, or with the four generals who hold
// the most soldiers among those the picker offers.
void plan_defenders() {
    if (strategy == STRATEGY_REST) {
        push(KEY_ESC);
        return;
    }
    int16_t list[BUSHO_MAX];
    int n = picker_entries(battle.war_sides[1].country, COST_MARCH, -1, list);
    int16_t chosen[BUSHO_MAX];
    int m = 0;
    for (int q = 0; q < n; ++q)
        if (game.bushos[list[q]].soldiers > 0) chosen[m++] = list[q];
    std::stable_sort(chosen, chosen + m,
                     [](int16_t a, int16_t b) { return game.bushos[a].soldiers > game.bushos[b].soldiers; });
    m = std::min(m, ARMY_MAX - 1);
    if (m == 0) {
        push(KEY_ESC);
        return;
    }
    pick_generals(list, n, chosen, m);
    push(KEY_ENTER);
}

void plan_for_screen() {
    if (screen_shows(tr(T_CUE_TURN_MENU))) {
        unknown_in_a_row = 0;
        plan_menu();
        return;
    }
    if (screen_shows(tr(T_CUE_WHO_DEFENDS))) {
        plan_defenders();
        return;
    }
    if (screen_shows(tr(T_CUE_GAME_OVER))) {
        push(KEY_ENTER);
        return;
    }
    if (screen_shows(tr(T_CUE_UNITED))) {
        push(KEY_SPACE);
        return;
    }
    if (screen_shows(tr(T_CUE_CONFIRM_CLAN))) {
        push('1');
        return;
    }
    if (screen_shows(tr(T_CUE_WHICH_COUNTRY))) {
        push_number(chosen_country + 1);
        return;
    }
    if (screen_shows(tr(T_CUE_TITLE_LOAD))) {
        push('2');
        return;
    }
    if (screen_shows(tr(T_CUE_TITLE_TEMPER))) {
        push(chosen_temper ? '2' : '1');
        return;
    }
    if (screen_shows(tr(T_CUE_TITLE_SPEED))) {
        push('1');
        return;
    }
    // Something not foreseen: ESC leaves nearly every prompt; should it not, the game is
    // given up rather than typed at for ever.
    if (++unknown_in_a_row > 1000) std::_Exit(4);
    push(unknown_in_a_row % 3 == 0 ? KEY_ENTER : KEY_ESC);
}

uint16_t take_key() {
    if (plan_next < plan_end) {
        bool at_menu = screen_shows(tr(T_CUE_TURN_MENU));
        // The menu came back before the plan was typed (or the plan's first key finds no
        // menu): the game went another way.
        if (plan[plan_next].at_menu != at_menu) plan_next = plan_end = 0;
    }
    if (plan_next >= plan_end) {
        plan_next = plan_end = 0;
        plan_for_screen();
    }
    return plan[plan_next++].key;
}

uint16_t peek_key() { return 0; }  // nothing is typed ahead
void flush_keys() {}
void wait_ticks(int n) { clock_ticks += static_cast<uint32_t>(n); }
uint32_t ticks() { return clock_ticks; }
void beep(int, int n) { wait_ticks(n); }
void present() {}
void close(int) {}

const HostBackend backend = {take_key, peek_key, flush_keys, wait_ticks, ticks, beep, present, close};

}  // namespace

void scripted_player_open(int chosen_strategy, int country, int temper) {
    strategy = chosen_strategy;
    chosen_country = country;
    chosen_temper = temper;
    clock_ticks = host_ticks();
    host_register_backend(&backend);
}
