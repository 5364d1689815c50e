// Between the common host layer and the headless host, which has virtual time and scripted keys.
#pragma once
#include <cstdint>

struct HeadlessHooks {
    uint16_t (*take_key)();
    uint16_t (*peek_key)();
    void (*wait_ticks)(int n);
    uint32_t (*ticks)();
    void (*beep)(int divisor, int ticks);
    void (*finish)(int status);  // writes the dump and the plane
};

void host_set_headless(const HeadlessHooks* hooks);
// The usage text of the running program, for the parser's messages.
void host_print_usage_line(const char* program);
