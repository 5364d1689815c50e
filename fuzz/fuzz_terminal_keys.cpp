// The terminal host's key decoder: any bytes a terminal (or a paste, or line noise) sends.
// Nothing is read or written past its buffer; the final decoding takes every byte; a tiny
// key buffer stops the decoding, never overruns; and the bytes arriving in pieces, as the
// host reads them, decode to the same keys as all at once.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "host/terminal_keys.h"

namespace {

constexpr int CAP = 4096;

std::vector<uint16_t> whole(const uint8_t* in, int n) {
    static uint16_t keys[CAP];
    int count = -1;
    int used = terminal_decode_keys(in, n, true, keys, CAP, &count);
    if (count < 0 || count > CAP || used < 0 || used > n) fuzz_fail("a count or a use outside the input");
    if (count < CAP && used != n) fuzz_fail("the final decoding left bytes behind");
    return std::vector<uint16_t>(keys, keys + count);
}

// As the terminal host reads: pieces of `step` bytes added to what is left, undecoded bytes
// kept for the next piece, the last decoding final.
std::vector<uint16_t> in_pieces(const uint8_t* in, int n, int step) {
    std::vector<uint8_t> pending;
    std::vector<uint16_t> out;
    uint16_t keys[CAP];
    for (int at = 0; at < n || !pending.empty();) {
        int take = n - at < step ? n - at : step;
        pending.insert(pending.end(), in + at, in + at + take);
        at += take;
        bool final = at >= n;
        int count = 0;
        int used = terminal_decode_keys(pending.data(), static_cast<int>(pending.size()), final, keys, CAP, &count);
        if (used < 0 || used > static_cast<int>(pending.size())) fuzz_fail("a use outside the input");
        out.insert(out.end(), keys, keys + count);
        pending.erase(pending.begin(), pending.begin() + used);
        if (final && !pending.empty()) fuzz_fail("the final decoding left bytes behind");
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > CAP) return 0;
    int step = 1 + data[0] % 8;  // the first byte sets the pieces' size
    const uint8_t* in = data + 1;
    int n = static_cast<int>(size - 1);
    std::vector<uint16_t> keys = whole(in, n);
    uint16_t one[2] = {0, 0xBEEF};
    int count = -1;
    terminal_decode_keys(in, n, true, one, 1, &count);
    if (count < 0 || count > 1 || one[1] != 0xBEEF) fuzz_fail("a buffer of one key was overrun");
    if (in_pieces(in, n, step) != keys) fuzz_fail("the bytes in pieces decoded to other keys");
    return 0;
}
