// The battlefield on a character terminal: each square two cells wide and two rows high,
// a glyph for its terrain or for the kind of unit on it, the two sides in two colours, the
// acting unit in reverse video, and a legend under the field. Drawn from what the battle
// display says each square shows (frame/square_marks.h), never from the pixels.
#pragma once
#include <cstdint>

#include "frame/screen.h"

// The terrain codes and kinds of unit the glyphs are drawn for, in the battle's order (the
// game's tables are above this layer: the tests tie the two).
constexpr int TTERRAIN_PLAIN = 0, TTERRAIN_FOREST = 1, TTERRAIN_HILL = 2, TTERRAIN_WATER = 3,
              TTERRAIN_TOWN = 4, TTERRAIN_GATE = 5, TTERRAIN_WALL = 6, TTERRAIN_KEEP = 7,
              TTERRAIN_MOUNTAIN = 8, TTERRAIN_KINDS = 9;
constexpr int TUNIT_CAVALRY = 0, TUNIT_FOOT = 1, TUNIT_GUN = 2, TUNIT_KINDS = 3;

// A cell's style: a base look in the low five bits, the flags above.
enum TermStyle : uint8_t {
    TSTYLE_PLAIN = 0,
    TSTYLE_TERRAIN = 1,  // + terrain code 0-8
    TSTYLE_SIDE0 = 10,   // a unit of the attacker
    TSTYLE_SIDE1 = 11,   // a unit of the defender
    TSTYLE_FRAME = 12,
    TSTYLE_LABEL0 = 13,  // the attacker's name and soldiers over the field
    TSTYLE_LABEL1 = 14,
    TSTYLE_MAP_NUMBER = 15,  // a country's number on the strategic map (reversed: the country is marked)
    TSTYLE_CLAN = 16,        // + 0-11: a clan's colour in the land view (F2)
    TSTYLE_UNDERLINE = 0x20,  // the commander
    TSTYLE_REVERSE = 0x40,    // the square stands highlighted
};
static_assert(TSTYLE_TERRAIN + TTERRAIN_KINDS <= TSTYLE_SIDE0, "a style for every terrain");

// True when the field is drawn as text at cell (col, row): *cp gets the character (or
// TERM_RIGHT_HALF) and *style its style. `free_cell(col, row)` says whether a cell holds no
// text of the program's own (text always wins over the field).
bool terminal_field_look(const Screen& s, const PlaneRows& pixels, int col, int row,
                         bool (*free_cell)(const Screen&, const PlaneRows&, int, int),
                         uint32_t* cp, uint8_t* style);

// The style of a cell holding the program's own text (the side panels get their side's colour).
uint8_t terminal_text_style(int col, int row);

// The SGR sequence that sets a style from the default look ("\x1b[0m" for the plain one).
// Without colours the sides still differ: units are bold, the commander underlined.
const char* terminal_style_sgr(uint8_t style, bool colour);

// Whether the terminal shows colours: not when NO_COLOR is set or the terminal type is
// one without them.
bool terminal_has_colour(const char* term, const char* no_color);
