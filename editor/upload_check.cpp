// The browser page's check of a scenario the author uploads: the editor's own reader decides,
// on tables of its own, whether the file would be read, and says why not.
#include <cstddef>
#include <cstdint>

#include "tables/scenario_file.h"
#include "ui/path_text.h"

// kind 0 only (the editor has no saved game). "" when the file is fit, else the reason in UTF-8.
// Without bytes, only the size is judged: the page asks before it reads a file in.
extern "C" const char* web_check_file(int, const uint8_t* bytes, int size) {
    static char answer[480];
    size_t n = size > 0 ? static_cast<size_t>(size) : 0;
    path_from_screen(bytes ? scenario_bytes_refusal(bytes, n) : scenario_size_refusal(n), answer, sizeof answer);
    return answer;
}
