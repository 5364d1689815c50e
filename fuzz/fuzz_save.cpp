// The saved game: a refused file must leave the state as it was, an accepted one must be
// usable by every query and must save back to the same bytes it was read from.
#include <cstring>

#include "fuzz/fuzz_state_queries.h"
#include "fuzz/fuzz_target.h"
#include "tables/game_state.h"
#include "game/save_file.h"
#include "tables/scenario_file.h"
#include "tables/world.h"
#include "ui/console.h"
#include "host/host.h"
#include "frame/screen.h"

namespace {
Country before_countries[COUNTRY_COUNT];
Busho before_bushos[BUSHO_SLOTS];
uint8_t saved_again[SAVE_FILE_SIZE];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        headless_host_open_script("");  // a refusal's reason goes on the screen; virtual time
        game.message_delay = 0;               // the save's pause costs nothing
        ready = true;
    }
    FuzzRunInDir in_work_dir;
    load_builtin_countries();
    std::memcpy(before_countries, game.countries, sizeof game.countries);
    std::memcpy(before_bushos, game.bushos, sizeof game.bushos);
    if (!saved_game_from_bytes(data, size)) {
        if (std::memcmp(before_countries, game.countries, sizeof game.countries) != 0 ||
            std::memcmp(before_bushos, game.bushos, sizeof game.bushos) != 0)
            fuzz_fail("a refused saved game changed the tables");
        return 0;
    }
    exercise_loaded_state();
    // A whole file saves back byte for byte (a short one gets its personality added).
    saved_game_bytes(saved_again);
    if (size >= static_cast<size_t>(SAVE_FILE_SIZE) && std::memcmp(saved_again, data, SAVE_FILE_SIZE) != 0)
        fuzz_fail("the saved game did not save back to the bytes it was read from");
    return 0;
}
