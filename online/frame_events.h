// What a seat of an online game is shown, as a stream of binary messages: the game process
// encodes each seat's screen against what that seat was last sent, the seat's client decodes
// them into its own copy. One message an event; a change that does not fit one message is
// sent as parts (each but the last flagged FRAME_MORE) that the client applies in order and
// shows once the last has come.
//
// A message, all numbers little-endian:
//
//   header (17 bytes)
//     0  'R' 'Z' 'F' 1        magic and layout version
//     4  u32 frame            this seat's message number: 1, 2, ... (a gap means one was lost)
//     8  u32 at               key records in the game's log when this was sent
//     12 u8  awaited          the seat whose key the game awaits, 0 none
//     13 u8  flags            FRAME_WHOLE, FRAME_YOUR_TURN, FRAME_WAITING, FRAME_CURSOR, FRAME_MORE
//     14 u8  rows             text rows of the screen, 25..60
//     15 u8  cursor col, 16 u8 cursor row
//   then records, each a type byte and its body, to the message's end:
//     1 CELLS      u8 row, u8 col, u8 n (1..80, col + n <= 80), n x (u8 byte, u8 kind 0..4).
//                  The cells' pixels are then predicted: on the plane's rows, every cell of the
//                  run that holds a character gets its glyph's eight bytes, as the screen
//                  lights them, so a text change needs no plane record unless it was drawn over
//     13 TEXT      u8 row, u8 col, u8 n (1..80, col + n <= 80), n bytes of Shift-JIS: the cells'
//                  kinds are read from the bytes (a lead byte with a trail byte after it is a
//                  double-byte character's two halves, any other byte one cell); the pixels
//                  are predicted as for CELLS. What reads back otherwise goes as CELLS.
//     2 PLANE      u8 y (0..199), u8 x (0..79), u8 n (1..80, x + n <= 80), then bytes
//                  packed in runs that unpack to the n plane bytes from (x, y) on (a control
//                  byte c: 0..127 the next c + 1 bytes as they are; 129..255 the next byte
//                  257 - c times; 128 is not used)
//     3 BEEP       u16 divisor, u16 ticks    (a square wave of 1193182 / divisor Hz)
//     4 PAUSE      u16 ticks                 (the screen as it stands waits that long)
//     5 HISTORY    u8 n (1..160), n bytes    one line of the history this seat may read (F1)
//     6 LAND       u8 count (0..30)                  the land's public facts (F2): how many countries
//     12 COUNTRY   u8 index (< 30), u8 n, n bytes of its name (<= 20), i16 clan, u8 n, n bytes
//                  of its daimyo (<= 20), u8 players, i16 seed x, i16 seed y, i8 number col,
//                  i8 number row                     and one of them
//     7 LAND_MAP   as PLANE, into the land's bare map picture (F2)
//     8 FIELD      u8 shown, i16 left, i16 top, i8 label col x 2, i8 label row x 2
//     9 SQUARE     u8 index (row * 16 + col, < 128), i8 terrain, i8 side, i8 unit type,
//                  u8 commander, u8 inverted       (the battlefield's marks)
//     10 NUMBERS   u8 shown, i8 left
//     11 NUMBER    u8 index (< 30), i8 col, i8 row, i16 seed x, i16 seed y   (the map's numbers)
//
// A message with FRAME_WHOLE starts from a blank picture (every cell empty, the plane clear, no
// marks, no land): it is what a seat gets on connecting, or after a gap. A message that does
// not parse changes nothing.
#pragma once
#include <cstdint>

#include "frame/map_numbers.h"
#include "frame/screen.h"
#include "frame/square_marks.h"

constexpr uint8_t FRAME_WHOLE = 1;      // starts from a blank picture
constexpr uint8_t FRAME_YOUR_TURN = 2;  // the game awaits this seat's key
constexpr uint8_t FRAME_WAITING = 4;    // this seat is shown the "waiting for player N" view
constexpr uint8_t FRAME_CURSOR = 8;     // the text cursor is visible
constexpr uint8_t FRAME_MORE = 16;      // a part: more of the same change follows

constexpr int FRAME_HEADER_BYTES = 17;
constexpr int FRAME_CHANGE_BYTES = 1024;  // what a change's part is kept within
constexpr int FRAME_LAND_NAME = 20;
constexpr int FRAME_HISTORY_BYTES = 160;

// One country of the land as everybody may know it (the host's land view copies it).
struct FrameLandCountry {
    char name[FRAME_LAND_NAME + 1];
    int16_t clan;
    char daimyo[FRAME_LAND_NAME + 1];
    bool players;
    int16_t seed_x, seed_y;
    int8_t number_col, number_row;
};

struct FrameLand {
    int count = 0;
    FrameLandCountry country[MAP_NUMBER_COUNT];
};

// A seat's picture: on the game's side what the seat was last sent, on the client's what it
// was shown. Large (tens of KB): keep it in static or heap storage.
struct FrameView {
    uint32_t frame = 0;  // the last message number sent or taken
    int rows = 25;
    int cursor_col = 0, cursor_row = 0;
    bool cursor_visible = false;
    TextCell cells[SCREEN_MAX_ROWS][SCREEN_COLS];
    PlaneRows plane;
    SquareMarks squares;
    MapNumbers numbers;
    FrameLand land;
    PlaneRows land_map;
};

// Every cell empty, the plane and the land's map clear, no marks, no land; the frame number kept.
void frame_view_blank(FrameView& view);

struct FrameHeader {
    uint32_t frame = 0;
    uint32_t at = 0;
    uint8_t awaited = 0;
    uint8_t flags = 0;
    uint8_t rows = 25;
    uint8_t cursor_col = 0, cursor_row = 0;
};

// --- the game's side ---

// A message being written into buf (cap bytes). Every put writes only what fits and tells
// whether all of it did; what did not is still different from `sent`, so the next message
// carries it.
struct FrameWriter {
    uint8_t* buf = nullptr;
    int cap = 0;
    int len = 0;
    bool full = false;  // something did not fit
    FrameView* sent = nullptr;
};

// Starts a message to the seat whose picture is `sent`: its frame number is the next one;
// flags may hold FRAME_WHOLE (the seat's picture is blanked first), FRAME_YOUR_TURN,
// FRAME_WAITING; the rows and the cursor are the screen's. cap must hold the header at least.
void frame_begin(FrameWriter& w, uint8_t* buf, int cap, FrameView& sent, const Screen& s,
                 uint32_t at, uint8_t awaited, uint8_t flags);
// The text cells and the plane (the screen's own: screen_plane()) where they differ from `sent`.
bool frame_put_screen(FrameWriter& w, const Screen& s, const PlaneRows& plane);
// The battlefield's and the map's marks where they differ.
bool frame_put_marks(FrameWriter& w, const SquareMarks& squares, const MapNumbers& numbers);
// The land's facts when they differ (whole), and its map picture where it differs.
bool frame_put_land(FrameWriter& w, const FrameLand& land);
bool frame_put_land_map(FrameWriter& w, const PlaneRows& map);
// Events: a beep, a pause, one history line (Shift-JIS, cut at FRAME_HISTORY_BYTES).
bool frame_put_beep(FrameWriter& w, int divisor, int ticks);
bool frame_put_pause(FrameWriter& w, int ticks);
bool frame_put_history(FrameWriter& w, const char* sjis);
// Ends the message: `more` sets FRAME_MORE. Returns its length.
int frame_end(FrameWriter& w, bool more);

// --- the client's side ---

// What a message tells beside the picture, in the order it tells it. Any may be null.
struct FrameSink {
    void* user = nullptr;
    void (*beep)(void* user, int divisor, int ticks) = nullptr;
    void (*pause)(void* user, int ticks) = nullptr;
    void (*history)(void* user, const char* sjis, int len) = nullptr;  // sjis ended
};

enum FrameResult {
    FRAME_OK = 0,
    FRAME_BAD = 1,  // does not parse: nothing was changed
    FRAME_GAP = 2,  // not the next message and not a whole picture: nothing was changed
};

// Reads the header alone (false when the message is too short or not ours).
bool frame_read_header(const uint8_t* msg, int len, FrameHeader* header);
// Applies a message to `view`: checks all of it first, so a bad one changes nothing and calls
// no sink. header (may be null) gets the message's header when it parses.
FrameResult frame_decode(const uint8_t* msg, int len, FrameView& view, FrameHeader* header,
                         const FrameSink* sink);
