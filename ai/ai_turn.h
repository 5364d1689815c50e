// The computer's turn for one country: one war, or one act of development.
#pragma once

void ai_country_turn();
