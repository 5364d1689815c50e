// Drawing the battlefield, its units and the header; the text window of a battle.
#include "battle/battle_display.h"

#include <cstdio>

#include "battle/battle_state.h"
#include "tables/game_state.h"
#include "ui/console.h"
#include "frame/plane.h"
#include "frame/screen.h"
#include "frame/square_marks.h"
#include "text/text.h"

// The squares' marks keep the field's size and squares for the hosts, below this layer.
static_assert(MARK_SQUARES_W == MAP_W && MARK_SQUARES_H == MAP_H && MARK_SQUARE_PIXELS == SQUARE,
              "frame/square_marks.h must keep the battlefield's size and squares");

namespace {

int square_x(int x) { return FIELD_LEFT + SQUARE * x; }
int square_y(int y) { return FIELD_TOP + SQUARE * y; }

}  // namespace

// Paints the terrain whether or not a unit stands there, so a unit's square needs draw_unit
// afterwards. move_unit uses this to wipe the picture from the square being left.
void draw_terrain_cell(int x, int y) {
    if (!on_grid(x, y)) return;
    int code = terrain_at(x, y);
    // A code outside 0 to 8 would index past terrain_pics, so it is shown as plain; the grid keeps
    // its value.
    if (code < 0 || code > TERRAIN_MOUNTAIN) code = TERRAIN_PLAIN;
    blit_picture(terrain_pics[code], square_x(x), square_y(y));
    mark_square_terrain(x, y, code);
}

void draw_unit(int side, int j) {
    const WarSide& s = battle.war_sides[side];
    int x = s.unit_x[j], y = s.unit_y[j];
    if (!on_grid(x, y)) return;
    int type = member_busho(side, j).unit_type;
    if (type < UNIT_CAVALRY || type > UNIT_GUN) type = UNIT_FOOT;
    blit_picture(unit_pics[side][type], square_x(x), square_y(y));
    mark_square_unit(x, y, side, type, j == 0);
    if (j == 0)  // the commander's bar
        fill_box(square_x(x), square_y(y) + 10, square_x(x) + SQUARE - 1, square_y(y) + 12, PLOT_SET);
}

void highlight_square(int x, int y) {
    if (!on_grid(x, y)) return;
    fill_box(square_x(x), square_y(y), square_x(x) + SQUARE - 1, square_y(y) + SQUARE - 1, PLOT_TOGGLE);
    mark_square_toggled(x, y);
}

void draw_battlefield() {
    draw_box(FIELD_LEFT - 1, FIELD_TOP - 1, square_x(MAP_W), square_y(MAP_H), PLOT_SET);
    square_marks_show(FIELD_LEFT, FIELD_TOP);
    for (int y = 0; y < MAP_H; ++y)
        for (int x = 0; x < MAP_W; ++x) draw_terrain_cell(x, y);
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j <= battle.war_sides[side].last_member && j < WAR_MEMBERS; ++j)
            if (member_soldiers(side, j) > 0) draw_unit(side, j);
}

void draw_battle_header() {
    int d = battle.war_sides[1].country;
    int t = battle.time_of_day >= 0 && battle.time_of_day < 3 ? battle.time_of_day : 0;
    set_cursor(42, 0);
    con_printf(tr(T_BATTLE_HEADER), d + 1, country_name(d).s, battle.battle_day, tr(time_names[t]));
    for (int side = 0; side < 2; ++side) {
        // Each army's name has twenty columns, the defender's the screen's last eighteen: a
        // clan name too long for them (in a language whose word for army is long) takes the
        // short form rather than run into the other army or off the row.
        char label[64];
        const int room = side == 0 ? 20 : SCREEN_COLS - 62;
        if (std::snprintf(label, sizeof label, tr(T_BATTLE_SIDE), battle.side_names[side]) > room)
            std::snprintf(label, sizeof label, tr(T_BATTLE_SIDE_SHORT), battle.side_names[side]);
        set_cursor(42 + 20 * side, 1);
        con_print(label);
        mark_side_label(side, 42 + 20 * side, 1);
        set_cursor(42 + 20 * side, 2);
        con_printf(tr(T_BATTLE_SIDE_SOLDIERS), side_soldiers(side));
    }
}

void clear_battle_text() {
    // Rows 3 and below go with the message area; column 40 is empty during a battle.
    clear_text_area();
    // Row 2 also holds the soldier counts from column 42 on, so only its left part is blanked.
    write_at(0, 2, "                                        ");
    set_cursor(0, 2);
}
