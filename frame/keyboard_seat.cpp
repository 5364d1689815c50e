/*
 * Keeps two values, the awaited seat and whether it plays unwatched; releasing changes only the
 * second.
 */
#include "frame/keyboard_seat.h"

namespace {

int seat_now = KEYBOARD_TITLE_SEAT;
bool alone_now = false;

}  // namespace

void keyboard_pass(int seat, bool alone) {
    seat_now = seat;
    alone_now = alone;
}

void keyboard_release() { alone_now = false; }

int keyboard_seat() { return seat_now; }

bool keyboard_held_alone() { return alone_now; }
