// The scenario editor: rediz_edit [options] [initial-values file]
#include <cstdlib>

#include "editor/key_loop.h"
#include "files/game_folder.h"
#include "tables/scenario_file.h"
#include "host/host.h"
#include "ui/console.h"

namespace {

const char usage[] =
    "usage: rediz_edit [options] [initial-values file]\n"
    "The scenario editor: shows the generals or the countries of an initial-values file\n"
    "(REDIZ.INI in the current folder without a file argument), edits, adds, deletes and\n"
    "finds generals, and saves under a typed file name.\n"
    "\n"
    HOST_CHOICE_USAGE
    "  --seed=N                    0-255: the tick counter's low byte at start\n"
    HOST_RECORD_ROWS_USAGE
    HOST_HEADLESS_USAGE
    "keys:\n"
    HOST_HISTORY_KEY_USAGE
    HOST_HELP_KEY_USAGE
    HOST_WINDOW_KEYS_USAGE;

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    int first = parse_host_options(argc, argv, &options, usage);
    // Must come before the file is opened, since it may change the current folder. Without a data
    // folder option, a named file keeps the program where it was started, so a relative path still
    // means what the author typed.
    if (!enter_game_folder(options.data_dir, first < argc, argv[0])) std::exit(1);
    // first equals argc when no file was named; the default name is then looked up in the folder
    // just entered.
    const char* path = first < argc ? argv[first] : SCENARIO_DEFAULT_FILE;
    host_open(options);
    end_program(editor_main(path));
}
