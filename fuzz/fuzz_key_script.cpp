// The headless host's key scripts: the parser on any text, and every script it accepts
// written back in key notation (as --record writes it) parses again to the same keys.
#include <cstring>
#include <string>

#include "fuzz/fuzz_target.h"
#include "host/key_script.h"

namespace {
constexpr int CAP = 4096;
uint16_t keys[CAP];
uint16_t again[CAP];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int bad_line = 0;
    const char* text = reinterpret_cast<const char*>(data);
    int n = parse_key_script(text, static_cast<int>(size), keys, CAP, &bad_line);
    if (n < 0) {
        if (bad_line < 1) fuzz_fail("a refused script named no line");
        return 0;
    }
    // A tiny capacity must refuse, never overrun.
    uint16_t one[1];
    int small = parse_key_script(text, static_cast<int>(size), one, 1, &bad_line);
    if (n > 1 && small != KEY_SCRIPT_TOO_LONG) fuzz_fail("a script longer than its buffer was accepted");
    std::string notation;
    for (int i = 0; i < n; ++i) {
        char buf[32];
        int used = 0;
        key_notation(keys[i], i + 1 < n ? keys[i + 1] : 0, buf, sizeof buf, &used);
        notation += buf;
        i += used;
    }
    int m = parse_key_script(notation.data(), static_cast<int>(notation.size()), again, CAP, &bad_line);
    if (m != n || std::memcmp(keys, again, sizeof keys[0] * static_cast<size_t>(n)) != 0)
        fuzz_fail("a script written back in key notation parsed to other keys");
    return 0;
}
