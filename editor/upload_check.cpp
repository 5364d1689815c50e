// The browser page's check of a scenario the author uploads: the editor's own reader decides,
// on tables of its own, whether the file would be read, and says why not.
#include <cstddef>
#include <cstdint>

#include "game/scenario_file.h"
#include "ui/path_text.h"

// kind 0 only (the editor has no saved game). "" when the file is fit, else the reason in UTF-8.
extern "C" const char* web_check_file(int, const uint8_t* bytes, int size) {
    static char answer[480];
    path_from_screen(scenario_bytes_refusal(bytes, size > 0 ? static_cast<size_t>(size) : 0), answer,
                     sizeof answer);
    return answer;
}
