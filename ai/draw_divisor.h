// The remainder of a random draw (0..32767) by a divisor fixed for a run of draws, as a
// multiplication: the 50 swaps of a ready list divide a hundred draws by the list's length,
// and a hardware division costs as much as the rest of a swap. Exact for every draw and every
// divisor from 1 to 65535: with m = ceil(2^32 / n), draw * m / 2^32 errs from draw / n by
// less than 2^15 / 2^32, too little to carry it past the next whole number.
#pragma once
#include <cstdint>

struct DrawDivisor {
    uint32_t n;
    uint64_t m;
    explicit DrawDivisor(int divisor)
        : n(static_cast<uint32_t>(divisor)), m(UINT64_C(0xFFFFFFFF) / static_cast<uint32_t>(divisor) + 1) {}
    // draw % n, for 0 <= draw <= 32767.
    int remainder(int draw) const {
        uint32_t d = static_cast<uint32_t>(draw);
        uint32_t q = static_cast<uint32_t>((d * m) >> 32);
        return static_cast<int>(d - q * n);
    }
};
