// Writes the seed files that the tests' fixtures give and the fuzz targets start from, into
// one folder: the small scenario with its pictures and battlefields, and a saved game of it.
#include <unistd.h>

#include <cstdio>

#include "game/save_file.h"
#include "tables/scenario_file.h"
#include "game/startup.h"
#include "tables/world.h"
#include "host/host.h"
#include "tests/support/run_program.h"
#include "ui/console.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    write_fixture_data(argv[1]);
    if (chdir(argv[1]) != 0) return 1;
    headless_host_open_script("");
    if (!read_scenario(SCENARIO_DEFAULT_FILE)) return 1;
    init_game_values();
    game.message_delay = 0;
    game.year = 1563;
    game.month = 7;
    save_game();
    return file_exists(SAVE_FILE) ? 0 : 1;
}
