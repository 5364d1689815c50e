// rediz --join=LINK: the program as one seat of an online game. It shows what its seat is
// sent on the chosen host (window, terminal, headless or the page) and sends its player's
// keys only while the game awaits this seat; the game itself runs on the server.
#pragma once
#include <cstdint>
#include <string>

#include "host/host.h"

// How a seat's messages travel: NATS natively, the page's WebSocket in the browser.
struct SeatTransport {
    // The next message for this seat into buf (at most cap bytes; a longer one is dropped):
    // its length, 0 when none came within timeout_ms, -1 when the way is gone for good.
    int (*next_message)(uint8_t* buf, int cap, int timeout_ms);
    void (*send_key)(uint32_t at, uint16_t key);
    void (*send_hello)(uint32_t frame);
    void (*close)();
    // How long the loop may wait for a message while no key of this seat's is wanted: short
    // where a key does not end the wait (NATS natively), long where it does (the page).
    int idle_wait_ms;
};

// The join's own options: 1 taken, 0 not one of them, -1 taken but wrong.
int join_option(const char* arg);
bool join_wanted();
// The usage lines of the join's options.
#define JOIN_USAGE                                                                                   \
    "  --join=LINK                 play one seat of an online game: LINK is the seat's invitation\n" \
    "                              (rediz://HOST:PORT/GAME/SEAT/SECRET)\n"                           \
    "  --speed=fast|normal|slow    with --join: the pauses of the messages, half, as sent, double\n" \
    "  --sound=on|off              with --join: the game's beeps and the \"your turn\" call\n"       \
    "  --idle=SECONDS              with --join and --host=headless: end when nothing has come for\n" \
    "                              that long (default 15)\n"

// Connects (saying clearly why not: a wrong link, no server, a refused seat), opens the host
// and plays the seat until the player quits (headless: until its keys are used up while the
// game awaits it, or nothing came for the idle time). Never returns.
[[noreturn]] void join_run(const char* program, HostOptions options);

// The build's way to the server for the link (seat_nats.cpp natively, seat_page.cpp in the
// browser): false after saying why it cannot be had (stderr), with *status the exit status.
bool seat_transport_open(const std::string& link, SeatTransport* out, int* seat, int* status);
