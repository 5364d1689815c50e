// Placeholder until autoplay lands.
#include "game/autoplay.h"

#include <cstdio>

#include "ui/console.h"

int16_t autoplay_years = 0;

void run_autoplay(const char*) {
    std::puts("autoplay is not available yet");
    end_program(2);
}
void autoplay_after_month() {}
void autoplay_unified() { end_program(0); }
