// The scenario editor: rediz_edit [options] [initial-values file]
#include "editor/key_loop.h"
#include "game/scenario_file.h"
#include "host/host.h"
#include "ui/console.h"

namespace {

const char usage[] =
    "usage: rediz_edit [options] [initial-values file]\n"
    "The scenario editor: shows the generals or the countries of an initial-values file\n"
    "(REDIZ.INI in the current folder without a file argument), edits, adds, deletes and\n"
    "finds generals, and saves under a typed file name.\n"
    "\n"
    "  --host=window|tty|headless  where to run (default: a window when there is a display,\n"
    "                              else the terminal)\n"
    "  --seed=N                    0-255: the tick counter's low byte at start\n"
    "  --record=FILE               write every key taken, as a key script\n"
    "  --rows=N                    25-60 text rows (default 25)\n"
    "headless host:\n"
    "  --keys=FILE                 the key script ('-' for standard input)\n"
    "  --dump=FILE                 the final text screen ('-', the default, for standard output)\n"
    "  --trace=FILE                the screen at every key taken and every pause\n"
    "  --plane=FILE                the final graphics plane as a PBM picture\n"
    "  --beeps=FILE                a line for every speaker signal\n"
    "  --help                      this text\n";

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    int first = parse_host_options(argc, argv, &options, usage);
    const char* path = first < argc ? argv[first] : SCENARIO_DEFAULT_FILE;
    host_open(options);
    end_program(editor_main(path));
}
