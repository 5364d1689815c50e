// Who attacks a player's country, from where and with how many soldiers: told in the
// message history when the player is asked for defenders, and on a hot-seat hand-over.
#pragma once

// The war of war_sides (the army as it marches, its target) in the current language:
// with lines true, one line of the text area a part; else one line for the history.
void attack_news(char* out, int cap, bool lines);
