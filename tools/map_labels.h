// The country numbers on the strategic map: a 3 x 5 pixel digit font, and the plate a number
// stands on. A plate is a block of set pixels with the digits cut out of it, one pixel of
// plate around and between them. The fill of a country flows around its plate (the plate is
// set), and the digits, closed in by the plate, stay clear: the number reads as white on a
// black plate both before and after the country is marked.
#pragma once

#include "map_fill.h"

constexpr int DIGIT_W = 3;
constexpr int DIGIT_H = 5;
constexpr int PLATE_H = DIGIT_H + 2;

// Width of the plate of number n (1-99): the digits, a pixel of plate between and around them.
int plate_width(int n);
// Whether pixel (x, y) of the plate of number n, counted from its top-left corner, is set.
bool plate_pixel(int n, int x, int y);
// Draws the plate of number n with its top-left corner at (x, y) into the map.
void draw_plate(Bitmap& map, int n, int x, int y);
