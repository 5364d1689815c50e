/*
 * Defines the rank and unit words, two bytes a character plus a terminator.
 */
#include "game/record_labels.h"

const char rank_names[3][5] = {"大名", "城主", "武将"};
const char unit_type_names[3][7] = {"騎馬隊", "足軽隊", "鉄砲隊"};
