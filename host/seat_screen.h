// The seat's side of an online game, whatever carries its messages (NATS natively, the
// page's WebSocket in the browser): the frame events it is sent become the screen its host
// shows, its F1 history and its F2 land; and it tells when the game awaits this seat's key,
// so that a key is sent only then, once for each question.
#pragma once
#include <cstdint>

#include "online/frame_events.h"

struct SeatOptions {
    int seat = 1;
    int pause_percent = 100;  // the viewer's own message speed: the pauses, in percent of the game's
    bool sound = true;        // the viewer's own: beeps and the "your turn" call
};

// What taking a message came to.
enum SeatTook {
    SEAT_SHOWN = 0,   // a change (or its last part) came and is on the screen
    SEAT_PART,        // a part: the rest follows
    SEAT_ASK_WHOLE,   // a message was missed: say "hello 0" to have the whole picture again
    SEAT_REFUSED,     // not a message of ours: ignored
};

void seat_screen_start(const SeatOptions& options);
SeatTook seat_screen_take(const uint8_t* msg, int len);

// The last frame number taken (for the hello), and the log's length the next key follows.
uint32_t seat_screen_frame();
uint32_t seat_screen_at();
// Some picture has come (until then the seat has nothing to show or answer).
bool seat_screen_has_picture();
// The game awaits this seat's key and none was sent for this question yet.
bool seat_screen_key_wanted();
// A key was sent for the present question: no other until the game moves on.
void seat_screen_key_sent();
// The game awaits this seat (whether or not its key went already).
bool seat_screen_your_turn();
// The seat the game awaits, 0 none.
int seat_screen_awaited();
