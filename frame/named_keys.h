// The keys that have names, in one table: the key scripts' name (<pgup>), the PC key code
// the programs receive (scan code << 8 | character), and the page's name for the same key
// (KeyboardEvent.key). The programs' constants, the key scripts, the window's, the terminal's
// and the page's mappings all take their codes from here, so no two of them can disagree
// about what a key is. The page gets a generated copy (tools/make_key_table).
#pragma once
#include <cstdint>
#include <string_view>

struct NamedKey {
    const char* name;     // in key scripts, between < and >
    uint8_t scan;         // the PC scan code
    uint8_t character;    // its character code, 0 for a key without one
    const char* dom_key;  // KeyboardEvent.key on the page; nullptr when it comes as text there
};

inline constexpr NamedKey named_keys[] = {
    {"esc", 0x01, 27, "Escape"},      {"enter", 0x1C, 13, "Enter"},  {"space", 0x39, 32, nullptr},
    {"bs", 0x0E, 8, "Backspace"},     {"tab", 0x0F, 9, "Tab"},       {"up", 72, 0, "ArrowUp"},
    {"down", 80, 0, "ArrowDown"},     {"left", 75, 0, "ArrowLeft"},  {"right", 77, 0, "ArrowRight"},
    {"home", 71, 0, "Home"},          {"end", 79, 0, "End"},         {"pgup", 73, 0, "PageUp"},
    {"pgdn", 81, 0, "PageDown"},      {"ins", 82, 0, "Insert"},      {"del", 83, 0, "Delete"},
    {"f1", 59, 0, "F1"},              {"f2", 60, 0, "F2"},           {"f3", 61, 0, "F3"},
    {"f4", 62, 0, "F4"},              {"f5", 63, 0, "F5"},           {"f6", 64, 0, "F6"},
    {"f7", 65, 0, "F7"},              {"f8", 66, 0, "F8"},           {"f9", 67, 0, "F9"},
    {"f10", 68, 0, "F10"},            {"lt", 0x33, '<', nullptr},    {"hash", 0x04, '#', nullptr},
};
inline constexpr int NAMED_KEY_COUNT = static_cast<int>(sizeof named_keys / sizeof named_keys[0]);

// The key of that name, for constants (key_code("pgup") is 73 << 8); 0 for a name the table
// does not have, which the asserts where a constant is made catch.
constexpr uint16_t key_code(std::string_view name) {
    for (const NamedKey& k : named_keys)
        if (name == k.name) return static_cast<uint16_t>(k.scan << 8 | k.character);
    return 0;
}
constexpr int key_scan(std::string_view name) { return key_code(name) >> 8; }
constexpr int key_char(std::string_view name) { return key_code(name) & 0xFF; }
// Function key n (1-10).
constexpr uint16_t function_key_code(int n) { return static_cast<uint16_t>((key_scan("f1") + n - 1) << 8); }
