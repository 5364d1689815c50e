#include "reports/report_outputs.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

std::FILE* open_report_output(const char* path, const char* scenario_path, PlainOutput* out) {
    *out = PlainOutput{};
    if (!path) return nullptr;
    // The scenario is read by every game as it starts: a table written over it would take its
    // place at the end, and the player's scenario would be gone.
    struct stat mine, scenario;
    if (stat(path, &mine) == 0 && stat(scenario_path, &scenario) == 0 && mine.st_dev == scenario.st_dev &&
        mine.st_ino == scenario.st_ino) {
        std::fprintf(stderr, "cannot write %s: it is the scenario the report plays\n", path);
        std::exit(1);
    }
    int error = 0;
    int16_t kind = open_plain_output(path, false, out, &error);
    if (kind != READ_OK) {
        std::fprintf(stderr, "cannot write %s: %s\n", path,
                     *output_refusal_name(kind) ? output_refusal_name(kind) : std::strerror(error));
        std::exit(1);
    }
    return out->file;
}

bool finish_report_output(PlainOutput* out, bool written, const char* path) {
    if (!out->file) return true;
    bool ok = close_plain_output(out, written);
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path);
    return ok;
}
