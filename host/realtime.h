// What the hosts that run in real time (the window and the terminal) share: the keyboard
// buffer their events fill and the 18.2 Hz tick counter of the machine's clock. A real-time
// host supplies its device; the backend built on it is the one the console calls.
#pragma once
#include <cstdint>

#include "host/host.h"

struct RealtimeDevice {
    // Handles pending events for at most timeout_ms (-1: until one arrives), pushing the keys
    // that arrive with realtime_push_key.
    void (*pump)(int timeout_ms);
    void (*present)();           // shows the screen if it changed
    void (*tone)(int divisor);   // 0 silences
    void (*close)(int status);   // gives the machine back; status is the program's
};

// Starts the tick counter (at the seed byte when one is given, otherwise where the time of
// day puts it, as the machine's own counter would) and returns the backend that runs the
// device. One device runs at a time.
const HostBackend* realtime_backend(const RealtimeDevice* device, long long seed);

// A key from the device; a full buffer drops it, as a PC's keyboard buffer did.
void realtime_push_key(uint16_t key);
// A character the player typed (text input, an input method's composition): the bytes the
// programs read for it, a key each, as the PC's keyboard gave them: an ASCII character with
// its key's scan code, a double-byte one as its two Shift-JIS bytes. Control characters and
// characters without a Shift-JIS form give nothing.
void realtime_push_typed(uint32_t codepoint);
