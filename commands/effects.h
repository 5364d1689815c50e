// The seven effect operations of a general's order on the current country. The player's
// commands and the computer's turn share them, so both develop by the same rules. Each one
// charges the general its action cost, then applies its effect; none of them prints or checks
// anything: the caller has made sure of the action points, the gold and the rice.
#pragma once
#include <cstdint>

constexpr int16_t COST_TRAIN = 60;
constexpr int16_t COST_CONSCRIPT = 80;
constexpr int16_t COST_TRADE = 50;
constexpr int16_t COST_DEVELOP = 60;

void train_busho(int b);
void conscript(int n, int b);
void sell_rice(int n, int b);
void buy_rice(int n, int b);
void build_town(int n, int b);
void reclaim_land(int n, int b);
void give_alms(int n, int b);
