#include "editor/edit_entry.h"

#include <cstring>

#include "editor/busho_list.h"
#include "editor/editor_state.h"
#include "editor/list_view.h"
#include "editor/number_prompt.h"
#include "editor/text_entry.h"
#include "tables/game_state.h"
#include "tables/world.h"
#include "host/help_page.h"
#include "ui/console.h"
#include "text/text.h"

namespace {

constexpr int NAME_MAX_BYTES = 16;
constexpr int NAME_LINE_CAP = 41;  // longer lines are refused anyway; this keeps them visible
const char blank_line[] = "                                                                      ";

struct NumberField {
    const char* prompt;
    int low, high;
};

// Fields 2..6 of a BUSHO and of a country, by the key that chooses them.
int16_t Busho::* const busho_fields[5] = {&Busho::politics, &Busho::combat, &Busho::charisma,
                                          &Busho::soldiers, &Busho::training};
const TextId busho_prompts[5] = {T_EDIT_POLITICS, T_EDIT_COMBAT, T_EDIT_CHARISMA, T_EDIT_SOLDIERS, T_EDIT_TRAINING};
int16_t Country::* const country_fields[5] = {&Country::gold, &Country::rice, &Country::town,
                                              &Country::kokudaka, &Country::loyalty};
const TextId country_prompts[5] = {T_EDIT_GOLD, T_EDIT_RICE, T_EDIT_TOWN, T_EDIT_YIELD, T_EDIT_LOYALTY};

// Asks for a name of 1..16 bytes until one is given; ESC leaves the name as it was.
// Returns false after ESC.
bool ask_name(char (&name)[20]) {
    char line[NAME_LINE_CAP];
    for (;;) {
        write_at(0, 0, tr(T_EDIT_NAME));
        show_cursor();
        int len = editor_read_line(line, sizeof line);
        hide_cursor();
        if (len < 0) return false;
        if (len >= 1 && len <= NAME_MAX_BYTES) {
            std::memset(name, 0, sizeof name);
            std::memcpy(name, line, static_cast<size_t>(len));
            return true;
        }
        write_at(0, 0, blank_line);
    }
}

// Returns false after ESC, the field unchanged.
bool set_number(int16_t& field, const char* prompt, int low, int high, int offset) {
    int v = editor_ask_number(prompt, low, high);
    if (v < 0) return false;
    field = static_cast<int16_t>(v + offset);
    return true;
}

// False when the author cancelled the value with ESC.
bool edit_busho_field(int i, int key) {
    Busho& b = game.bushos[i];
    switch (key) {
        case '1': return ask_name(b.name);
        case '7': return set_number(b.country, tr(T_EDIT_COUNTRY), 1, COUNTRY_COUNT, -1);
        case '8': return set_number(b.unit_type, tr(T_EDIT_UNIT_ASK), 1, 3, -1);
        case '9':
            // A daimyo stays daimyo, and nobody becomes one here.
            return b.rank == RANK_DAIMYO || set_number(b.rank, tr(T_EDIT_RANK_ASK), 1, 2, 0);
        default: return set_number(b.*busho_fields[key - '2'], tr(busho_prompts[key - '2']), 1, 100, 0);
    }
}

bool edit_country_field(int i, int key) {
    Country& c = game.countries[i];
    if (key == '1') return ask_name(c.name);
    return set_number(c.*country_fields[key - '2'], tr(country_prompts[key - '2']), 1, 999, 0);
}

}  // namespace

void editor_edit_entry() {
    help_topic_set(HELP_EDITOR_ENTRY);
    set_cursor(0, 0);
    int i = editor_ask_number(tr(T_EDIT_NUMBER), 0, list_last[list_mode]);
    if (i < 0) return;
    set_cursor(0, 0);
    bool busho = list_mode == LIST_BUSHO;
    if (busho)
        con_printf(tr(T_EDIT_BUSHO_FIELDS), busho_name(i).s);
    else
        con_printf(tr(T_EDIT_COUNTRY_FIELDS), country_name(i).s);
    int top_key = '0' + (busho ? 9 : 6);
    int key;
    do key = read_char();
    while ((key < '1' || key > top_key) && key != KEY_ESC);
    write_at(0, 0, blank_line);
    if (key == KEY_ESC) return;  // back to the list as it was, like ESC at the entry number
    bool set = busho ? edit_busho_field(i, key) : edit_country_field(i, key);

    list_top[list_mode] = static_cast<int16_t>(i);
    editor_clamp_top();
    if (busho) editor_sort_busho();
    write_at(0, 0, set ? tr(T_EDIT_SET) : tr(T_EDIT_NOT_SET));
    editor_draw_list();
    read_char();
}
