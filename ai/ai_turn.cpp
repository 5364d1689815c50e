// Placeholder until the computer's turn lands.
#include "ai/ai_turn.h"

void ai_country_turn() {}
