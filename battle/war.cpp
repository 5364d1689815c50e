// Placeholder until the war subsystem lands.
#include "battle/war.h"

void fight_war() {}
