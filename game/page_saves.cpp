// The browser page's view of the game's saving: whether a save is asked for and not yet
// written (the page warns before it is left then), and the bytes a save would hold now (the
// page's automatic save of each month's beginning). Nothing of the game changes.
#include <cstdint>

#include "tables/game_state.h"
#include "game/save_file.h"
#include "tables/world.h"

extern "C" int web_save_pending() { return game.save_pending == 1 ? 1 : 0; }

extern "C" const uint8_t* web_saved_game_bytes() {
    static uint8_t bytes[SAVE_FILE_SIZE];
    saved_game_bytes(bytes);
    return bytes;
}
