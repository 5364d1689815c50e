// The three actions that change a battle, carried out for the acting unit
// (member cur_unit of side cur_side) against the other side.
#pragma once
#include <cstdint>

// One step by (dx, dy), each -1, 0 or +1; a gate in the way is an attempt to open it.
void move_unit(int dx, int dy);
// An attack on enemy member a, in melee (gun 0) or by gun fire (gun 1).
void resolve_attack(int a, int gun);
void spread_rumour();
