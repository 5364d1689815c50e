// The marks of the hosts' own views beside the program's screen (the live message log and the
// land). Their words are the catalogue's (T_LOG_HEADING, T_LAND_HEADING, ...).
#pragma once

extern const char LAND_PLAYER_MARK[];  // after the letter of the player's clan
