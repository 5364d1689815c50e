// The words of the hosts' own views beside the program's screen (the live message log and the
// land), in one place. Shift-JIS bytes, as the screen holds them.
#pragma once

extern const char LOG_HEADING[];         // the log's first row, where it has a row of its own
extern const char LOG_HEADING_WINDOW[];  // the same in the window, with its key to hide the strip
extern const char LAND_HEADING[];        // the land view's title
extern const char LAND_HINT[];           // its keys
extern const char LAND_SCROLL_HINT[];    // its keys when the list of clans is longer than the screen
extern const char LAND_EMPTY[];          // no scenario has been read yet
extern const char LAND_PLAYER_MARK[];    // after the letter of the player's clan
