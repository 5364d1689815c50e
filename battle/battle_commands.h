// The player's commands for one unit in battle. Each returns 0 when the unit's action is
// spent and 1 when nothing happened (the menu is shown again for the same unit).
#pragma once
#include <cstdint>

int16_t player_battle_turn();
// Lets the player choose a square by its offset (dx, dy) from (x, y): range 0 reaches one
// square, range 1 two. 0 when a square other than (x, y) is confirmed; 1 on a cancel, on the
// unit's own square, or when the line of fire is blocked.
int16_t pick_square(int x, int y, int16_t* dx, int16_t* dy, int range);
int16_t cmd_move();
int16_t cmd_attack();
int16_t cmd_rumour();
int16_t cmd_retreat();
int16_t cmd_hold_castle();
void show_battle_info();
