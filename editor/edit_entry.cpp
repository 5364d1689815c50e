#include "editor/edit_entry.h"

#include <cstring>

#include "editor/busho_list.h"
#include "editor/editor_state.h"
#include "editor/list_view.h"
#include "editor/number_prompt.h"
#include "editor/text_entry.h"
#include "game/game_state.h"
#include "ui/console.h"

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
const char* const busho_prompts[5] = {"政治：", "戦闘：", "魅力：", "兵士：", "訓練："};
int16_t Country::* const country_fields[5] = {&Country::gold, &Country::rice, &Country::town,
                                              &Country::kokudaka, &Country::loyalty};
const char* const country_prompts[5] = {"金：", "米：", "町：", "石高：", "忠誠度："};

// Asks for a name of 1..16 bytes until one is given; ESC leaves the name as it was.
// Returns false after ESC.
bool ask_name(char (&name)[20]) {
    char line[NAME_LINE_CAP];
    for (;;) {
        write_at(0, 0, "名前:");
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
    Busho& b = bushos[i];
    switch (key) {
        case '1': return ask_name(b.name);
        case '7': return set_number(b.country, "所属国：", 1, COUNTRY_COUNT, -1);
        case '8': return set_number(b.unit_type, "1騎馬 2足軽 3鉄砲", 1, 3, -1);
        case '9':
            // A daimyo stays daimyo, and nobody becomes one here.
            return b.rank == RANK_DAIMYO || set_number(b.rank, "1城主 2武将", 1, 2, 0);
        default: return set_number(b.*busho_fields[key - '2'], busho_prompts[key - '2'], 1, 100, 0);
    }
}

bool edit_country_field(int i, int key) {
    Country& c = countries[i];
    if (key == '1') return ask_name(c.name);
    return set_number(c.*country_fields[key - '2'], country_prompts[key - '2'], 1, 999, 0);
}

}  // namespace

void editor_edit_entry() {
    set_cursor(0, 0);
    int i = editor_ask_number("No.", 0, list_last[list_mode]);
    if (i < 0) return;
    set_cursor(0, 0);
    bool busho = list_mode == LIST_BUSHO;
    if (busho)
        con_printf("[%s]1名前 2政治 3戦闘 4魅力 5兵士 6訓練 7国 8編成 9身分", busho_name(i).s);
    else
        con_printf("[%s]1名前 2金 3米 4町 5石高 6忠誠度", country_name(i).s);
    int top_key = busho ? '9' : '6';
    int key;
    do key = read_char();
    while ((key < '1' || key > top_key) && key != KEY_ESC);
    write_at(0, 0, blank_line);
    if (key == KEY_ESC) return;  // back to the list as it was, like ESC at the entry number
    bool set = busho ? edit_busho_field(i, key) : edit_country_field(i, key);

    list_top[list_mode] = static_cast<int16_t>(i);
    editor_clamp_top();
    if (busho) editor_sort_busho();
    write_at(0, 0, set ? "設定しました" : "設定しませんでした");
    editor_draw_list();
    read_char();
}
