// The browser page's check of a file the player uploads: the game's own readers decide, on a
// copy, whether the file would be read, and say why not. Nothing of the game changes.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "game/game_state.h"
#include "game/save_file.h"
#include "game/scenario_file.h"
#include "ui/path_text.h"

namespace {
Country check_countries[COUNTRY_COUNT];
Busho check_bushos[BUSHO_SLOTS];
char reason[160];
char answer[480];  // the reason in UTF-8, for the page
}  // namespace

// kind 0: an initial-values file, 1: a saved game. "" when the file is fit, else the reason
// in UTF-8.
extern "C" const char* web_check_file(int kind, const uint8_t* bytes, int size) {
    reason[0] = 0;
    size_t n = size > 0 ? static_cast<size_t>(size) : 0;
    if (kind == 1) {
        if (!saved_game_bytes_fit(bytes, n)) std::snprintf(reason, sizeof reason, "%s", saved_game_error());
    } else if (!scenario_tables_from_bytes(bytes, n, check_countries, check_bushos)) {
        if (*scenario_error()) std::snprintf(reason, sizeof reason, "%s", scenario_error());
        else std::snprintf(reason, sizeof reason, "初期値ファイルを読めません (%d バイト)", size);
    }
    path_from_screen(reason, answer, sizeof answer);  // Shift-JIS to UTF-8
    return answer;
}
