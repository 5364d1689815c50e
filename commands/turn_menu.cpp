// Placeholder until the turn menu lands.
#include "commands/turn_menu.h"

int16_t picker_marks[200];
int16_t picker_list[200];
const char rank_names[3][5] = {"大名", "城主", "武将"};
const char unit_type_names[3][7] = {"騎馬隊", "足軽隊", "鉄砲隊"};

void player_country_turn() {}
