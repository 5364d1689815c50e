// Pixel operations on the 640 x 200 one-bit plane that also carries the text.
#pragma once
#include <cstdint>

constexpr int PLOT_SET = 0;
constexpr int PLOT_TOGGLE = 1;
constexpr int PLOT_CLEAR = 2;

void clear_plane();
void plot_pixel(int x, int y, int mode);
int16_t test_pixel(int x, int y);
void fill_box(int x1, int y1, int x2, int y2, int mode);
void draw_box(int x1, int y1, int x2, int y2, int mode);
