// The one spelling of a number in the online messages and the key log: decimal digits only,
// no sign, no leading zero, so that one value has one text and a replayed message cannot
// differ from the original by its spelling alone.
#pragma once
#include <cstdint>
#include <string_view>

namespace online {

// Reads text as such a number of at most max; false (out untouched) for anything else.
inline bool parse_plain_number(std::string_view text, uint64_t max, uint64_t& out) {
    // Nineteen digits cannot overflow 64 bits.
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + uint64_t(c - '0');
    }
    if (value > max) return false;
    out = value;
    return true;
}

}  // namespace online
