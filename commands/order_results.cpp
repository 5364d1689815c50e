/*
 * Turns what an order did to the game into lines for the message history. take_order_snapshot
 * copies the countries and generals before the order and clears the stored refusal; while the
 * order runs, order_refused or order_refused_nobody may store a reason. note_order_result then
 * compares the copy with the game and writes the changed figures or, if there are none, the
 * refusal or a line saying that nothing changed. The reason sits in one shared buffer, so a
 * snapshot has to precede each order whose result is noted.
 */
#include "commands/order_results.h"

#include <cstdio>
#include <cstring>

#include "commands/effects.h"
#include "frame/text_history.h"
#include "tables/record_labels.h"
#include "tables/world.h"
#include "text/text.h"

namespace {

// Lines are kept a little narrower than the screen: the history may put a date before them.
constexpr int LINE_WIDTH = 70;
// These two serve only to recognise which order put a question, and must equal the points that
// order asks the picker for. The look's cost is also defined in commands/information.cpp.
constexpr int COST_CARRY = 20;
constexpr int COST_LOOK = 10;

// An empty string means that no reason was given.
char refusal[160];

// Text packed into lines between items: an item that would pass the width starts a new line,
// indented, so that no figure is parted from its values.
struct Lines {
    // The buffer belongs to the caller. len leaves out the closing zero and stays below cap; col
    // counts the bytes since the last line break.
    char* out;
    int cap;
    int width = LINE_WIDTH;
    int len = 0;
    int col = 0;

    void raw(const char* s) {
        int n = static_cast<int>(std::strlen(s));
        // Text that does not fit is cut, leaving a byte for the closing zero: with cap 10 and len
        // 7, a text of 5 bytes gives 2.
        if (len + n >= cap) n = cap - 1 - len;
        if (n <= 0) return;
        std::memcpy(out + len, s, static_cast<size_t>(n));
        len += n;
        out[len] = 0;
        for (int i = 0; i < n; ++i) col = s[i] == '\n' ? 0 : col + 1;
    }
    void new_line() {
        // Does nothing at the start of a line, so repeated calls leave no blank lines.
        if (col > 0) raw("\n");
    }
    // The item with the separator before it, on this line if both fit.
    void item(const char* sep, const char* text) {
        int w = static_cast<int>(std::strlen(sep) + std::strlen(text));
        // At column 60 a separator of 2 and a text of 12 would reach 74, past 70: the separator is
        // dropped and the text follows the indent, ending at column 14. At column 0 the item is
        // written whole, however long, and without its separator.
        if (col > 0 && col + w > width) {
            raw("\n  ");
            raw(text);
        } else {
            if (col > 0) raw(sep);
            raw(text);
        }
    }
};

const char* rank_word(int rank) { return rank >= 0 && rank < 3 ? tr(rank_names[rank]) : "-"; }

const char* control_word(int control) {
    if (control == CONTROL_DIRECT) return tr(T_STATUS_DIRECT);
    if (control == CONTROL_DELEGATED) return tr(T_STATUS_DELEGATED);
    return "-";
}

void place_word(int c, char* out, int cap) {
    if (c >= 0 && c < COUNTRY_COUNT) std::snprintf(out, static_cast<size_t>(cap), "%d %s", c + 1, country_name(c).s);
    else if (c == COUNTRY_EXILED) std::snprintf(out, static_cast<size_t>(cap), "%s", tr(T_RESULT_EXILED));
    else std::snprintf(out, static_cast<size_t>(cap), "%s", "-");
}

void daimyo_word(int b, char* out, int cap) {
    if (b >= 0 && b < BUSHO_MAX) std::snprintf(out, static_cast<size_t>(cap), "%s", busho_name(b).s);
    else std::snprintf(out, static_cast<size_t>(cap), "%s", "-");
}

// One part of the text: a country's or a general's changed figures after its name.
struct Part {
    // figures both picks the separator, first_sep for the first figure and a comma after it, and
    // is the count that ends up in the order's result.
    Lines& lines;
    const char* first_sep;
    int figures = 0;

    void add(const char* text) {
        lines.item(figures == 0 ? first_sep : ", ", text);
        ++figures;
    }
    void number(TextId name, int from, int to) {
        // Equal values write and count nothing, so callers pass the figures without comparing
        // them; for words() they must compare first.
        if (from == to) return;
        char t[80];
        std::snprintf(t, sizeof t, tr(T_RESULT_FIGURE), tr(name), from, to);
        add(t);
    }
    void words(TextId name, const char* from, const char* to) {
        char t[120];
        std::snprintf(t, sizeof t, tr(T_RESULT_WORDS), tr(name), from, to);
        add(t);
    }
};

// Must test the same fields as country_figures prints: one tested only here would give a heading
// without figures, one printed only there would be missed when nothing else changed. busho_changed
// and busho_items are tied in the same way.
bool country_changed(const Country& a, const Country& b) {
    return a.gold != b.gold || a.rice != b.rice || a.town != b.town || a.kokudaka != b.kokudaka ||
           a.loyalty != b.loyalty || a.ruler != b.ruler || a.control != b.control;
}

bool busho_changed(const Busho& a, const Busho& b) {
    return a.soldiers != b.soldiers || a.training != b.training || a.action != b.action || a.combat != b.combat ||
           a.rank != b.rank || a.country != b.country;
}

int country_figures(Part& p, const Country& a, const Country& b) {
    p.number(T_RESULT_TOWN, a.town, b.town);
    p.number(T_RESULT_YIELD, a.kokudaka, b.kokudaka);
    p.number(T_RESULT_LOYALTY, a.loyalty, b.loyalty);
    p.number(T_RESULT_GOLD, a.gold, b.gold);
    p.number(T_RESULT_RICE, a.rice, b.rice);
    if (a.ruler != b.ruler) {
        char from[24], to[24];
        daimyo_word(a.ruler, from, sizeof from);
        daimyo_word(b.ruler, to, sizeof to);
        p.words(T_RESULT_DAIMYO, from, to);
    }
    if (a.control != b.control) p.words(T_RESULT_RULE, control_word(a.control), control_word(b.control));
    return p.figures;
}

void busho_items(Lines& lines, const char* sep, int i, const Busho& a, const Busho& b, int* figures) {
    char head[40];
    std::snprintf(head, sizeof head, "%s:", busho_name(i).s);
    // The name is an item of its own, so a long list can break after it or between figures.
    lines.item(sep, head);
    Part p{lines, " "};
    p.number(T_RESULT_SOLDIERS, a.soldiers, b.soldiers);
    p.number(T_RESULT_TRAINING, a.training, b.training);
    p.number(T_RESULT_ACTION, a.action, b.action);
    p.number(T_RESULT_COMBAT, a.combat, b.combat);
    if (a.rank != b.rank) p.words(T_RESULT_RANK, rank_word(a.rank), rank_word(b.rank));
    if (a.country != b.country) {
        char from[40], to[40];
        place_word(a.country, from, sizeof from);
        place_word(b.country, to, sizeof to);
        p.words(T_RESULT_PLACE, from, to);
    }
    *figures = p.figures;
}

// A general's name and figures stay on one line when they fit in one.
int busho_figures(Lines& lines, const char* sep, int i, const Busho& a, const Busho& b) {
    // A trial copy, wide enough not to wrap, shows how long the whole part is.
    char whole[400];
    Lines one{whole, sizeof whole};
    one.width = sizeof whole;
    whole[0] = 0;
    int figures = 0;
    busho_items(one, "", i, a, b, &figures);
    // The 2 is the indent of a wrapped line: 68 bytes still fit in 70 after it. Anything longer is
    // laid out again figure by figure.
    if (one.len <= LINE_WIDTH - 2) lines.item(sep, whole);
    else busho_items(lines, sep, i, a, b, &figures);
    return figures;
}

void country_head(Lines& lines, int c) {
    char head[48];
    std::snprintf(head, sizeof head, tr(T_RESULT_COUNTRY), c + 1, country_name(c).s);
    lines.new_line();
    lines.raw(head);
}

// One country's part: its own figures, then its generals' (those who stood there before).
int country_part(const OrderSnapshot& before, int c, Lines& lines, bool head_always) {
    // The heading is written before the figures, so it must be known beforehand whether there will
    // be any.
    bool any = country_changed(before.countries[c], game.countries[c]);
    for (int i = 0; i < BUSHO_MAX && !any; ++i)
        any = before.bushos[i].country == c && busho_changed(before.bushos[i], game.bushos[i]);
    if (!any && !head_always) return 0;
    country_head(lines, c);
    Part p{lines, " "};
    int n = country_figures(p, before.countries[c], game.countries[c]);
    // Generals are grouped by where they stood before the order, so one who moved appears under
    // the country he left.
    for (int i = 0; i < BUSHO_MAX; ++i)
        if (before.bushos[i].country == c && busho_changed(before.bushos[i], game.bushos[i]))
            n += busho_figures(lines, n == 0 ? " " : "; ", i, before.bushos[i], game.bushos[i]);
    return n;
}

// The order whose picker asked the question: the question and the action points it asks for
// tell them apart.
TextId order_of_question(const char* prompt, int min_action) {
    // Compares pointers, not words: the prompt must be the very pointer tr returned, and a copy of
    // the text falls through to T_ORDER_THIS.
    if (prompt == tr(T_WHO_COMMANDS)) return T_ORDER_MARCH;
    if (prompt == tr(T_WHO_TRAINS)) return T_ORDER_TRAINING;
    if (prompt == tr(T_WHO_MOVES)) return T_ORDER_MOVE;
    if (prompt == tr(T_WHO_ORDERS)) {
        // Several orders share this question, so their costs must differ: two equal ones would be
        // duplicate case labels and not compile. Training also costs 60, like development, but has
        // its own question.
        switch (min_action) {
            case COST_CONSCRIPT: return T_ORDER_CONSCRIPTION;
            case COST_DEVELOP: return T_ORDER_DOMESTIC;
            case COST_TRADE: return T_ORDER_TRADE;
            case COST_CARRY: return T_ORDER_CARRY;
            case COST_LOOK: return T_ORDER_LOOK;
            default: break;
        }
    }
    return T_ORDER_THIS;
}

}  // namespace

void take_order_snapshot(OrderSnapshot& s) {
    std::memcpy(s.countries, game.countries, sizeof s.countries);
    std::memcpy(s.bushos, game.bushos, sizeof s.bushos);
    refusal[0] = 0;
}

int describe_order_changes(const OrderSnapshot& before, int country, char* out, int cap) {
    if (cap <= 0) return 0;
    out[0] = 0;
    Lines lines{out, cap};
    int n = 0;
    if (country >= 0 && country < COUNTRY_COUNT) n += country_part(before, country, lines, false);
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        if (c != country) n += country_part(before, c, lines, false);
    // Generals who stood in no country before: the exiled and the empty slots.
    bool headed = false;
    for (int i = 0; i < BUSHO_MAX; ++i) {
        int was = before.bushos[i].country;
        if ((was >= 0 && was < COUNTRY_COUNT) || !busho_changed(before.bushos[i], game.bushos[i])) continue;
        // The first of them starts a fresh line, where item drops the separator.
        if (!headed) lines.new_line();
        headed = true;
        n += busho_figures(lines, "; ", i, before.bushos[i], game.bushos[i]);
    }
    lines.new_line();
    return n;
}

void order_refused(const char* why) {
    if (why == nullptr) return;
    // The screen's message, on one line: its line breaks become blanks, leading ones dropped.
    int n = 0;
    // Working on single bytes is sound for Shift-JIS, where the second byte of a character is 0x40
    // or above and cannot pass for a blank or a line break. Runs of blanks shrink to one.
    for (const char* p = why; *p && n < static_cast<int>(sizeof refusal) - 1; ++p) {
        char ch = *p == '\n' ? ' ' : *p;
        if (ch == ' ' && (n == 0 || refusal[n - 1] == ' ')) continue;
        refusal[n++] = ch;
    }
    while (n > 0 && refusal[n - 1] == ' ') --n;
    refusal[n] = 0;
}

void order_refused_nobody(const char* prompt, int min_action) {
    // Nobody to send along with the commander is no refusal: he marches alone.
    if (prompt == tr(T_WHO_ELSE_MARCHES) || prompt == tr(T_WHO_DEFENDS)) return;
    // Replaces any earlier reason: the last one stored before the result is noted is what stands.
    std::snprintf(refusal, sizeof refusal, tr(T_RESULT_NOBODY), tr(order_of_question(prompt, min_action)),
                  min_action);
}

void note_order_result(const OrderSnapshot& before, int country, int menu_choice) {
    static char text[4096];
    int n = describe_order_changes(before, country, text, sizeof text);
    // No changes means text is still empty and can be reused for the single line. When something
    // did change, a stored refusal is dropped unshown.
    if (n == 0) {
        bool no_order = menu_choice == 1 || menu_choice == 7;
        if (no_order && refusal[0] == 0) return;
        Lines lines{text, sizeof text};
        country_head(lines, country);
        if (refusal[0]) {
            char t[240];
            std::snprintf(t, sizeof t, tr(T_RESULT_REFUSED), refusal);
            lines.item(" ", t);
        } else {
            lines.item(" ", menu_choice == 8 ? tr(T_RESULT_RESTS) : tr(T_RESULT_NOTHING));
        }
        lines.new_line();
    }
    history_add_text(text);
    refusal[0] = 0;
}
