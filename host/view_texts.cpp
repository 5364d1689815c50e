/*
 * Defines the text marking the player's clan.
 */
#include "host/view_texts.h"

// Const, so linkable elsewhere only through the header's extern.
const char LAND_PLAYER_MARK[] = "*";
