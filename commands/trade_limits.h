// The largest amounts the merchants and transport offer, so that gold and rice stay at 999
// or below.
#pragma once
#include <cstdint>

// Rice that can be sold: all of it, unless the gold it brings would pass 999.
int16_t sell_max(int gold, int rice, double rate);
// Rice that the gold pays for, cut so that the rice store stays at 999 or below.
int16_t buy_max(int gold, int rice, double rate);
// Gold or rice that can be carried from a store of `from` to one of `to`.
int16_t carry_max(int from, int to);
