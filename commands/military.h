// What the player's war declaration and the computer's share when they launch a war.
#pragma once
#include <cstdint>

// Clears both sides' members to -1 and names their countries.
void begin_war_sides(int attacker, int target);
// Appends the target's lords (daimyo and castle lords), in index order, to the defending side.
// Returns how many lords the country holds; at most WAR_MEMBERS of them stand, the lowest
// indices, since the side has no room for more.
int16_t add_defending_lords(int target);
// Appends the target's generals that have soldiers and at least 30 action points, in index
// order, until the defending side has five members.
void add_defending_generals(int target);
// The player chooses up to four defenders for a country of his, besides its lord (the side's
// member 0, who is not offered).
void player_defenders(int target, int16_t lord);
