/*
 * Copies the global screen state into a caller's KeptScreen and back again.
 */
#include "host/kept_screen.h"

#include <cstring>

#include "frame/text_pixels.h"

void keep_screen(KeptScreen& k) {
    std::memcpy(k.plane, screen_plane(), sizeof(PlaneRows));
    k.screen = screen;
    k.marks = square_marks;
    k.numbers = map_numbers;
}

void give_back_screen(const KeptScreen& k) {
    // Counts on from the view's version: kept at 7, now 9, it becomes 10, never a repeat.
    uint32_t version = screen.version;
    screen = k.screen;
    std::memcpy(screen_plane(), k.plane, sizeof(PlaneRows));
    square_marks = k.marks;
    map_numbers = k.numbers;
    screen.version = version + 1;  // every host draws the whole screen again
}
