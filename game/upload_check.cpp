// The browser page's check of a file the player uploads: the game's own readers decide, on
// tables of their own, whether the file would be read, and say why not. Nothing of the game
// changes.
#include <cstddef>
#include <cstdint>

#include "game/save_file.h"
#include "tables/scenario_file.h"
#include "ui/path_text.h"

// kind 0: an initial-values file, 1: a saved game. "" when the file is fit, else the reason
// in UTF-8. Without bytes, only the size is judged: the page asks before it reads a file in.
extern "C" const char* web_check_file(int kind, const uint8_t* bytes, int size) {
    static char answer[480];
    size_t n = size > 0 ? static_cast<size_t>(size) : 0;
    const char* reason = !bytes ? (kind == 1 ? saved_game_size_refusal(n) : scenario_size_refusal(n))
                         : kind == 1 ? (saved_game_bytes_fit(bytes, n) ? "" : saved_game_error())
                                     : scenario_bytes_refusal(bytes, n);
    path_from_screen(reason, answer, sizeof answer);  // Shift-JIS to UTF-8
    return answer;
}
