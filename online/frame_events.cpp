/*
 * Carries a screen, its pixel plane, the map marks and one-off events between two ends as a
 * message of records. The writer compares what it is given with the view in `sent`, writes the
 * differences and updates `sent` as it goes, so that view follows what a reader of the messages
 * holds. Writing runs frame_begin, then the put functions, then frame_end; when a put returns
 * false the message is full, and repeating that put after a new frame_begin picks up where it
 * stopped. Both ends light the glyphs of new text themselves, so plane records carry just the
 * pixels that text does not explain.
 */
#include "online/frame_events.h"

#include <cstring>

#include "frame/sjis.h"

namespace {

// These values are the first byte of a record in the message, so both ends must agree on them;
// inserting a kind in the middle renumbers those after it. Records carry no general length, so a
// reader cannot step over a kind it does not know and refuses the message.
enum : uint8_t {
    REC_CELLS = 1,
    REC_PLANE,
    REC_BEEP,
    REC_PAUSE,
    REC_HISTORY,
    REC_LAND,
    REC_LAND_MAP,
    REC_FIELD,
    REC_SQUARE,
    REC_NUMBERS,
    REC_NUMBER,
    REC_COUNTRY,
    REC_TEXT,
};

// Opens the message; frame_read_header refuses one that starts with anything else.
constexpr uint8_t MAGIC[4] = {'R', 'Z', 'F', 1};
// One bit a pixel, so a byte is eight pixels wide and the byte index in a plane row is also the
// text column above it. predict_glyphs relies on this.
constexpr int ROW_BYTES = PLANE_W / 8;
// Squares travel as a single index in one byte, so this count must not go above 256.
constexpr int SQUARE_COUNT = MARK_SQUARES_W * MARK_SQUARES_H;

// Low byte first, dropping what lies above 16 bits. A negative value survives when the reader
// casts back to int16_t: -2 is written as FE FF and get16 gives 0xFFFE, which is -2 again.
void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}
uint32_t get16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return get16(p) | get16(p + 2) << 16; }

// The glyph a cell lights, as the screen draws it (frame/text_pixels.cpp): false for a cell
// whose pixels are not its character's (empty, or a broken half).
bool cell_glyph(const TextCell* row, int col, uint8_t out[8]) {
    // Both halves of a double-byte character need the neighbouring cell for the full code. A lead
    // in the last column, or a trail with no lead before it, falls back to code 0 and still counts
    // as having a glyph.
    const TextCell& c = row[col];
    if (c.kind == CELL_SINGLE) {
        sjis_glyph8(c.byte, 0, out);
    } else if (c.kind == CELL_LEAD) {
        uint16_t code = col + 1 < SCREEN_COLS ? static_cast<uint16_t>(c.byte << 8 | row[col + 1].byte) : 0;
        sjis_glyph8(code, 0, out);
    } else if (c.kind == CELL_TRAIL) {
        uint16_t code = 0;
        if (col > 0 && row[col - 1].kind == CELL_LEAD) code = static_cast<uint16_t>(row[col - 1].byte << 8 | c.byte);
        sjis_glyph8(code, 1, out);
    } else {
        return false;
    }
    return true;
}

// The kinds that n bytes of text take when read as Shift-JIS: a lead byte with a trail byte
// after it is a double-byte character, any other byte stands alone.
void infer_kinds(const uint8_t* bytes, int n, uint8_t* kinds) {
    // The bytes 41 82 A0 82 give single, lead, trail, single: the last 82 could open a character
    // but has no byte after it within the run, so it stands alone.
    for (int i = 0; i < n; ++i) {
        if (sjis_is_lead(bytes[i]) && i + 1 < n && sjis_is_trail(bytes[i + 1])) {
            kinds[i] = CELL_LEAD;
            kinds[++i] = CELL_TRAIL;
        } else {
            kinds[i] = CELL_SINGLE;
        }
    }
}

// Whether cells reads back from its bytes alone (a TEXT record): only characters, each
// double-byte one whole within the run.
bool reads_as_text(const TextCell* cells, int n) {
    // The arrays hold one screen row, so n must not exceed SCREEN_COLS.
    uint8_t bytes[SCREEN_COLS], kinds[SCREEN_COLS];
    for (int i = 0; i < n; ++i) bytes[i] = cells[i].byte;
    infer_kinds(bytes, n, kinds);
    for (int i = 0; i < n; ++i)
        if (kinds[i] != cells[i].kind) return false;
    // A run that starts on a trail cell or ends on a lead cell fails here, as do empty and broken
    // cells; frame_put_screen then sends the kinds along in a CELLS record.
    return true;
}

// Lights the glyphs of cells col..col+n-1 of a row just written, where they lie on the plane.
void predict_glyphs(FrameView& v, int row, int col, int n) {
    // Text rows below the plane have cells but no pixels to light.
    if (row >= PLANE_ROWS) return;
    // Writer and reader both call this right after storing the same run, so the two views get the
    // same pixels even where a guess is wrong, such as a lead whose new trail has not arrived yet.
    // The plane records written later correct whatever differs from the real plane. Cells without
    // a glyph leave their pixels as they were.
    for (int c = col; c < col + n; ++c) {
        uint8_t g[8];
        if (!cell_glyph(v.cells[row], c, g)) continue;
        for (int y = 0; y < 8; ++y) v.plane[row * 8 + y][c] = g[y];
    }
}

// Runs of bytes: the packed length of src[0..n), written to out when it is not null.
int pack_runs(const uint8_t* src, int n, uint8_t* out) {
    // A control byte below 128 announces that many plus one plain bytes; one above 128 announces
    // 257 minus it copies of the next byte. So 5 5 5 5 7 packs to 253 5 0 7. With out null the
    // same walk just measures, which lets the caller reserve room before writing.
    int o = 0, i = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 128 && src[i + run] == src[i]) ++run;
        // Two equal bytes stay among the plain ones, since a run costs two bytes anyway and would
        // also split the plain stretch. Runs stop at 128, giving control values 129 to 254; 128
        // itself is never produced.
        if (run >= 3) {
            if (out) {
                out[o] = static_cast<uint8_t>(257 - run);
                out[o + 1] = src[i];
            }
            o += 2;
            i += run;
            continue;
        }
        // Plain bytes up to the next run of three or more.
        int start = i, count = 0;
        // At least one byte is taken here: a run of three at this position would have been handled
        // above. That keeps count - 1 from going below zero.
        while (i < n && count < 128) {
            if (i + 2 < n && src[i] == src[i + 1] && src[i] == src[i + 2]) break;
            ++i;
            ++count;
        }
        if (out) {
            out[o] = static_cast<uint8_t>(count - 1);
            std::memcpy(out + o + 1, src + start, static_cast<size_t>(count));
        }
        o += 1 + count;
    }
    return o;
}

// Unpacks exactly n bytes from p (avail bytes); returns the bytes read, -1 when malformed.
int unpack_runs(const uint8_t* p, int avail, int n, uint8_t* out) {
    // The output must come to exactly n, so a run that would pass n is refused, not cut. With out
    // null the checks are the same but nothing is stored.
    int i = 0, o = 0;
    while (o < n) {
        if (i >= avail) return -1;
        uint8_t c = p[i++];
        if (c < 128) {
            int count = c + 1;
            if (o + count > n || i + count > avail) return -1;
            if (out) std::memcpy(out + o, p + i, static_cast<size_t>(count));
            i += count;
            o += count;
        } else if (c > 128) {
            int count = 257 - c;
            if (o + count > n || i >= avail) return -1;
            if (out) std::memset(out + o, p[i], static_cast<size_t>(count));
            ++i;
            o += count;
        } else {
            return -1;
        }
    }
    return i;
}

// Room for n more bytes, or the writer is full from now on (so that the parts keep their order).
bool room(FrameWriter& w, int n) {
    // Once full is set, even a record small enough to fit is refused, and this holds until
    // frame_begin starts a new message.
    if (w.full || w.len + n > w.cap) {
        w.full = true;
        return false;
    }
    return true;
}

// The differing spans of one plane row, each as a PLANE (or LAND_MAP) record.
bool put_plane_row(FrameWriter& w, uint8_t type, int y, const uint8_t* now, uint8_t* sent) {
    int x = 0;
    while (x < ROW_BYTES) {
        if (now[x] == sent[x]) {
            ++x;
            continue;
        }
        // A span ends at a gap of more than four equal bytes (a record costs four).
        int end = x + 1, last = x;
        while (end < ROW_BYTES && end - last <= 4) {
            if (now[end] != sent[end]) last = end;
            ++end;
        }
        int n = last - x + 1;
        int packed = pack_runs(now + x, n, nullptr);
        // Halving rounds up, so 20 bytes shrink through 10, 5, 3 and 2 to 1 until the packed piece
        // fits. The remainder is met as a new span on the next turn of the outer loop. A full
        // writer skips this, because shrinking cannot help it.
        while (n > 1 && !w.full && w.len + 4 + packed > w.cap) {  // in pieces, as the cells
            n = (n + 1) / 2;
            last = x + n - 1;
            packed = pack_runs(now + x, n, nullptr);
        }
        if (!room(w, 4 + packed)) return false;
        uint8_t* p = w.buf + w.len;
        p[0] = type;
        p[1] = static_cast<uint8_t>(y);
        p[2] = static_cast<uint8_t>(x);
        p[3] = static_cast<uint8_t>(n);
        pack_runs(now + x, n, p + 4);
        w.len += 4 + packed;
        // `sent` changes after the record has been written, and just for the bytes it carries, so
        // a refusal by room() above leaves the rest of the row still marked as different.
        std::memcpy(sent + x, now + x, static_cast<size_t>(n));
        x = last + 1;
    }
    return true;
}

bool same_square(const SquareMark& a, const SquareMark& b) {
    return a.terrain == b.terrain && a.side == b.side && a.unit_type == b.unit_type && a.commander == b.commander &&
           a.inverted == b.inverted;
}

// The squares in `at` are left out on purpose of this comparison: they have records of their own,
// and a changed square does not make the FIELD record go out.
bool same_field(const SquareMarks& a, const SquareMarks& b) {
    return a.shown == b.shown && a.left == b.left && a.top == b.top && a.label_col[0] == b.label_col[0] &&
           a.label_col[1] == b.label_col[1] && a.label_row[0] == b.label_row[0] && a.label_row[1] == b.label_row[1];
}

bool same_number(const MapNumber& a, const MapNumber& b) {
    return a.col == b.col && a.row == b.row && a.seed_x == b.seed_x && a.seed_y == b.seed_y;
}

// Names are compared up to their terminator, so leftover bytes behind it do not cause a resend.
bool same_country(const FrameLandCountry& a, const FrameLandCountry& b) {
    return std::strcmp(a.name, b.name) == 0 && a.clan == b.clan && std::strcmp(a.daimyo, b.daimyo) == 0 &&
           a.players == b.players && a.seed_x == b.seed_x && a.seed_y == b.seed_y && a.number_col == b.number_col &&
           a.number_row == b.number_row;
}

// Stops at FRAME_LAND_NAME, the longest name the reader accepts, even when no terminator has come
// by then.
int name_length(const char* s) {
    int n = 0;
    while (n < FRAME_LAND_NAME && s[n]) ++n;
    return n;
}

// --- reading ---

// One pass over the records: with apply false it only checks them; with apply true it changes
// the view and calls the sink (run only on a message that passed the check).
struct Reader {
    const uint8_t* p;
    int len;
    int at;
    bool take(int n) {
        // Compares with what is left instead of adding to `at`, so `at` never passes len and a
        // large n cannot overflow the sum.
        if (n > len - at) return false;
        at += n;
        return true;
    }
};

// A null v makes this the checking pass. Both passes run the same bounds checks, and each case
// calls take() for bytes before reading them through b, which stays at the start of the record's
// body while r.at moves on.
bool read_records(const uint8_t* msg, int len, FrameView* v, const FrameSink* sink) {
    Reader r{msg, len, FRAME_HEADER_BYTES};
    while (r.at < r.len) {
        uint8_t type = r.p[r.at++];
        const uint8_t* b = r.p + r.at;
        switch (type) {
        case REC_CELLS: {
            if (!r.take(3)) return false;
            int row = b[0], col = b[1], n = b[2];
            // The run must lie within one row. An empty run is refused too, as the writer does not
            // make one.
            if (row >= SCREEN_MAX_ROWS || n < 1 || col + n > SCREEN_COLS || !r.take(2 * n)) return false;
            for (int i = 0; i < n; ++i)
                if (b[3 + 2 * i + 1] > CELL_BROKEN) return false;
            if (v) {
                for (int i = 0; i < n; ++i) v->cells[row][col + i] = TextCell{b[3 + 2 * i], b[3 + 2 * i + 1]};
                predict_glyphs(*v, row, col, n);
            }
            break;
        }
        case REC_TEXT: {
            if (!r.take(3)) return false;
            int row = b[0], col = b[1], n = b[2];
            if (row >= SCREEN_MAX_ROWS || n < 1 || col + n > SCREEN_COLS || !r.take(n)) return false;
            if (v) {
                uint8_t kinds[SCREEN_COLS];
                infer_kinds(b + 3, n, kinds);
                // The kinds are worked out from the run alone, by the same infer_kinds that the
                // writer tested the run with in reads_as_text.
                for (int i = 0; i < n; ++i) v->cells[row][col + i] = TextCell{b[3 + i], kinds[i]};
                predict_glyphs(*v, row, col, n);
            }
            break;
        }
        case REC_PLANE:
        case REC_LAND_MAP: {
            if (!r.take(3)) return false;
            int y = b[0], x = b[1], n = b[2];
            if (y >= PLANE_H || n < 1 || x + n > ROW_BYTES) return false;
            uint8_t* out = nullptr;
            if (v) out = (type == REC_PLANE ? v->plane[y] : v->land_map[y]) + x;
            // The packed length is not in the record, so it is found by unpacking: n says how many
            // bytes must come out, and the return value says how far to advance. In the checking
            // pass out is null and the data is just walked.
            int used = unpack_runs(b + 3, r.len - r.at, n, out);
            if (used < 0 || !r.take(used)) return false;
            break;
        }
        case REC_BEEP:
            if (!r.take(4)) return false;
            // Events reach the sink in record order and in the applying pass alone, so a message
            // that fails its check makes no sound. By then the view already holds the changes of
            // the records before this one.
            if (v && sink && sink->beep) sink->beep(sink->user, static_cast<int>(get16(b)), static_cast<int>(get16(b + 2)));
            break;
        case REC_PAUSE:
            if (!r.take(2)) return false;
            if (v && sink && sink->pause) sink->pause(sink->user, static_cast<int>(get16(b)));
            break;
        case REC_HISTORY: {
            if (!r.take(1)) return false;
            int n = b[0];
            if (n < 1 || n > FRAME_HISTORY_BYTES || !r.take(n)) return false;
            if (v && sink && sink->history) {
                // The line is copied because the message has no terminator after it; the extra
                // byte makes room for one.
                char line[FRAME_HISTORY_BYTES + 1];
                std::memcpy(line, b + 1, static_cast<size_t>(n));
                line[n] = 0;
                sink->history(sink->user, line, n);
            }
            break;
        }
        case REC_LAND:
            if (!r.take(1)) return false;
            // A count may equal MAP_NUMBER_COUNT, while the indexes in the COUNTRY and NUMBER
            // records must stay below it.
            if (b[0] > MAP_NUMBER_COUNT) return false;
            if (v) v->land.count = b[0];
            break;
        case REC_COUNTRY: {
            FrameLandCountry c;
            // Two variable names mean the lengths are checked in stages. The first take covers the
            // index and the name's length; the next covers the name, two bytes of clan and the
            // daimyo's length byte, which is the 3.
            if (!r.take(2) || b[0] >= MAP_NUMBER_COUNT || b[1] > FRAME_LAND_NAME || !r.take(b[1] + 3)) return false;
            const uint8_t* q = b + 1;
            std::memcpy(c.name, q + 1, q[0]);
            c.name[q[0]] = 0;
            c.clan = static_cast<int16_t>(get16(q + 1 + q[0]));
            q += 3 + q[0];
            // After the daimyo's name come one byte for players, four for the seed and two for the
            // number's position, which is the 7.
            if (q[0] > FRAME_LAND_NAME || !r.take(q[0] + 7)) return false;
            std::memcpy(c.daimyo, q + 1, q[0]);
            c.daimyo[q[0]] = 0;
            q += 1 + q[0];
            c.players = q[0] != 0;
            c.seed_x = static_cast<int16_t>(get16(q + 1));
            c.seed_y = static_cast<int16_t>(get16(q + 3));
            c.number_col = static_cast<int8_t>(q[5]);
            c.number_row = static_cast<int8_t>(q[6]);
            if (v) v->land.country[b[0]] = c;
            break;
        }
        case REC_FIELD:
            if (!r.take(9)) return false;
            if (v) {
                SquareMarks& s = v->squares;
                s.shown = b[0] != 0;
                s.left = static_cast<int16_t>(get16(b + 1));
                s.top = static_cast<int16_t>(get16(b + 3));
                s.label_col[0] = static_cast<int8_t>(b[5]);
                s.label_col[1] = static_cast<int8_t>(b[6]);
                s.label_row[0] = static_cast<int8_t>(b[7]);
                s.label_row[1] = static_cast<int8_t>(b[8]);
            }
            break;
        case REC_SQUARE:
            if (!r.take(6)) return false;
            if (b[0] >= SQUARE_COUNT) return false;
            if (v)
                v->squares.at[b[0] / MARK_SQUARES_W][b[0] % MARK_SQUARES_W] =
                    SquareMark{static_cast<int8_t>(b[1]), static_cast<int8_t>(b[2]), static_cast<int8_t>(b[3]), b[4], b[5]};
            break;
        case REC_NUMBERS:
            if (!r.take(2)) return false;
            if (v) {
                v->numbers.shown = b[0] != 0;
                v->numbers.left = static_cast<int8_t>(b[1]);
            }
            break;
        case REC_NUMBER:
            if (!r.take(7)) return false;
            if (b[0] >= MAP_NUMBER_COUNT) return false;
            if (v)
                v->numbers.at[b[0]] = MapNumber{static_cast<int8_t>(b[1]), static_cast<int8_t>(b[2]),
                                                static_cast<int16_t>(get16(b + 3)), static_cast<int16_t>(get16(b + 5))};
            break;
        default:
            return false;
        }
    }
    return true;
}

}  // namespace

// Both ends blank their view when a whole frame starts, and anything equal to the blank state is
// then not sent, so the two must use this same function. The frame number is left alone, letting
// the count run on through whole frames.
void frame_view_blank(FrameView& view) {
    view.rows = 25;
    view.cursor_col = view.cursor_row = 0;
    view.cursor_visible = false;
    std::memset(view.cells, 0, sizeof view.cells);
    std::memset(view.plane, 0, sizeof view.plane);
    view.squares = SquareMarks{};
    std::memset(view.squares.at, 0, sizeof view.squares.at);
    view.numbers = MapNumbers{};
    view.land = FrameLand{};
    std::memset(view.land.country, 0, sizeof view.land.country);
    std::memset(view.land_map, 0, sizeof view.land_map);
}

void frame_begin(FrameWriter& w, uint8_t* buf, int cap, FrameView& sent, const Screen& s, uint32_t at,
                 uint8_t awaited, uint8_t flags) {
    w = FrameWriter{buf, cap, 0, false, &sent};
    // Against a blank view everything that is not blank counts as a difference, which is how a
    // whole frame comes to carry its full content.
    if (flags & FRAME_WHOLE) frame_view_blank(sent);
    if (s.cursor_visible) flags |= FRAME_CURSOR;
    // Whether more follows is known at the end, so frame_end alone sets this flag.
    flags &= static_cast<uint8_t>(~FRAME_MORE);
    // frame_decode accepts a frame that is not whole when its number is one above the last
    // applied, so every begun message takes a new number and messages must be applied in order.
    ++sent.frame;
    sent.rows = s.rows;
    sent.cursor_col = s.cursor_col;
    sent.cursor_row = s.cursor_row;
    sent.cursor_visible = s.cursor_visible;
    // With no room for the header the writer starts out full: the puts that need room return false
    // and frame_end returns 0.
    if (cap < FRAME_HEADER_BYTES) {
        w.full = true;
        return;
    }
    std::memcpy(buf, MAGIC, 4);
    put32(buf + 4, sent.frame);
    put32(buf + 8, at);
    buf[12] = awaited;
    buf[13] = flags;
    buf[14] = static_cast<uint8_t>(s.rows);
    buf[15] = static_cast<uint8_t>(s.cursor_col);
    buf[16] = static_cast<uint8_t>(s.cursor_row);
    w.len = FRAME_HEADER_BYTES;
}

bool frame_put_screen(FrameWriter& w, const Screen& s, const PlaneRows& plane) {
    FrameView& v = *w.sent;
    int rows = s.rows < SCREEN_MAX_ROWS ? s.rows : SCREEN_MAX_ROWS;
    // The cells first, row by row, so that their predicted pixels are in `sent` before the
    // plane is compared.
    for (int row = 0; row < SCREEN_MAX_ROWS; ++row) {
        const TextCell* now = s.cells[row];
        TextCell* old = v.cells[row];
        static const TextCell EMPTY_ROW[SCREEN_COLS] = {};
        // When a screen shrinks, its lost rows still differ from what was sent and go out as empty
        // cells, whatever s.cells holds there.
        if (row >= rows) now = EMPTY_ROW;  // rows the screen no longer shows read as empty
        int col = 0;
        while (col < SCREEN_COLS) {
            if (now[col].byte == old[col].byte && now[col].kind == old[col].kind) {
                ++col;
                continue;
            }
            int end = col + 1, last = col;
            // One unchanged cell between two changed ones is carried along. With columns 5 and 7
            // changed, a single text record of three cells takes 7 bytes, where two records would
            // take 10.
            while (end < SCREEN_COLS && end - last <= 2) {
                if (now[end].byte != old[end].byte || now[end].kind != old[end].kind) last = end;
                ++end;
            }
            int n = last - col + 1;
            // A run longer than the message has room for goes in pieces.
            if (!w.full && w.len + 4 + 2 * n > w.cap && w.cap - w.len >= 6) {
                n = (w.cap - w.len - 4) / 2;
                last = col + n - 1;
            }
            if (reads_as_text(now + col, n)) {  // text alone: its bytes say its kinds, a byte a cell
                if (!room(w, 4 + n)) return false;
                uint8_t* p = w.buf + w.len;
                p[0] = REC_TEXT;
                p[1] = static_cast<uint8_t>(row);
                p[2] = static_cast<uint8_t>(col);
                p[3] = static_cast<uint8_t>(n);
                for (int i = 0; i < n; ++i) {
                    p[4 + i] = now[col + i].byte;
                    old[col + i] = now[col + i];
                }
                w.len += 4 + n;
                predict_glyphs(v, row, col, n);
                col = last + 1;
                continue;
            }
            if (!room(w, 4 + 2 * n)) return false;
            uint8_t* p = w.buf + w.len;
            p[0] = REC_CELLS;
            p[1] = static_cast<uint8_t>(row);
            p[2] = static_cast<uint8_t>(col);
            p[3] = static_cast<uint8_t>(n);
            for (int i = 0; i < n; ++i) {
                p[4 + 2 * i] = now[col + i].byte;
                p[5 + 2 * i] = now[col + i].kind;
                old[col + i] = now[col + i];
            }
            w.len += 4 + 2 * n;
            predict_glyphs(v, row, col, n);
            col = last + 1;
        }
    }
    // `sent` now holds the predicted glyphs of the new text, so a row of plain text costs nothing
    // here. What remains is graphics, the cursor's or other pixels not drawn from text, and wrong
    // predictions.
    for (int y = 0; y < PLANE_H; ++y)
        if (!put_plane_row(w, REC_PLANE, y, plane[y], v.plane[y])) return false;
    return true;
}

bool frame_put_marks(FrameWriter& w, const SquareMarks& squares, const MapNumbers& numbers) {
    FrameView& v = *w.sent;
    if (!same_field(squares, v.squares)) {
        if (!room(w, 10)) return false;
        uint8_t* p = w.buf + w.len;
        p[0] = REC_FIELD;
        p[1] = squares.shown ? 1 : 0;
        put16(p + 2, static_cast<uint32_t>(squares.left));
        put16(p + 4, static_cast<uint32_t>(squares.top));
        p[6] = static_cast<uint8_t>(squares.label_col[0]);
        p[7] = static_cast<uint8_t>(squares.label_col[1]);
        p[8] = static_cast<uint8_t>(squares.label_row[0]);
        p[9] = static_cast<uint8_t>(squares.label_row[1]);
        w.len += 10;
        v.squares.shown = squares.shown;
        // Narrowed as the reader narrows it, so that both views keep the same value.
        v.squares.left = static_cast<int16_t>(squares.left);
        v.squares.top = static_cast<int16_t>(squares.top);
        for (int i = 0; i < 2; ++i) {
            v.squares.label_col[i] = static_cast<int8_t>(squares.label_col[i]);
            v.squares.label_row[i] = static_cast<int8_t>(squares.label_row[i]);
        }
    }
    // Index i counts along the rows, and the reader splits it into row and column with the same
    // division and remainder.
    for (int i = 0; i < SQUARE_COUNT; ++i) {
        const SquareMark& now = squares.at[i / MARK_SQUARES_W][i % MARK_SQUARES_W];
        SquareMark& old = v.squares.at[i / MARK_SQUARES_W][i % MARK_SQUARES_W];
        if (same_square(now, old)) continue;
        if (!room(w, 7)) return false;
        uint8_t* p = w.buf + w.len;
        p[0] = REC_SQUARE;
        p[1] = static_cast<uint8_t>(i);
        p[2] = static_cast<uint8_t>(now.terrain);
        p[3] = static_cast<uint8_t>(now.side);
        p[4] = static_cast<uint8_t>(now.unit_type);
        p[5] = now.commander;
        p[6] = now.inverted;
        w.len += 7;
        old = now;
    }
    if (numbers.shown != v.numbers.shown || numbers.left != v.numbers.left) {
        if (!room(w, 3)) return false;
        uint8_t* p = w.buf + w.len;
        p[0] = REC_NUMBERS;
        p[1] = numbers.shown ? 1 : 0;
        p[2] = static_cast<uint8_t>(numbers.left);
        w.len += 3;
        v.numbers.shown = numbers.shown;
        v.numbers.left = numbers.left;
    }
    for (int i = 0; i < MAP_NUMBER_COUNT; ++i) {
        if (same_number(numbers.at[i], v.numbers.at[i])) continue;
        if (!room(w, 8)) return false;
        uint8_t* p = w.buf + w.len;
        p[0] = REC_NUMBER;
        p[1] = static_cast<uint8_t>(i);
        p[2] = static_cast<uint8_t>(numbers.at[i].col);
        p[3] = static_cast<uint8_t>(numbers.at[i].row);
        put16(p + 4, static_cast<uint32_t>(numbers.at[i].seed_x));
        put16(p + 6, static_cast<uint32_t>(numbers.at[i].seed_y));
        w.len += 8;
        v.numbers.at[i] = numbers.at[i];
    }
    return true;
}

bool frame_put_land(FrameWriter& w, const FrameLand& land) {
    FrameView& v = *w.sent;
    // Clamped because the reader refuses a whole message whose count is out of range.
    int count = land.count < 0 ? 0 : land.count > MAP_NUMBER_COUNT ? MAP_NUMBER_COUNT : land.count;
    if (count != v.land.count) {
        if (!room(w, 2)) return false;
        w.buf[w.len] = REC_LAND;
        w.buf[w.len + 1] = static_cast<uint8_t>(count);
        w.len += 2;
        v.land.count = count;
    }
    // Countries past count are neither sent nor cleared in the view. If the count grows again,
    // they are compared with what was last sent for them.
    for (int i = 0; i < count; ++i) {
        const FrameLandCountry& c = land.country[i];
        FrameLandCountry& kept = v.land.country[i];
        if (same_country(c, kept)) continue;
        int name = name_length(c.name), daimyo = name_length(c.daimyo);
        // The 13 fixed bytes are type, index, two name lengths, two of clan, one of players, four
        // of seed and two of number position.
        int need = 13 + name + daimyo;
        if (!room(w, need)) return false;
        uint8_t* p = w.buf + w.len;
        // Zeroing first gives the kept names their terminators, since the copies below bring the
        // characters alone.
        std::memset(&kept, 0, sizeof kept);
        *p++ = REC_COUNTRY;
        *p++ = static_cast<uint8_t>(i);
        *p++ = static_cast<uint8_t>(name);
        std::memcpy(p, c.name, static_cast<size_t>(name));
        std::memcpy(kept.name, c.name, static_cast<size_t>(name));
        p += name;
        put16(p, static_cast<uint32_t>(c.clan));
        p += 2;
        *p++ = static_cast<uint8_t>(daimyo);
        std::memcpy(p, c.daimyo, static_cast<size_t>(daimyo));
        std::memcpy(kept.daimyo, c.daimyo, static_cast<size_t>(daimyo));
        p += daimyo;
        *p++ = c.players ? 1 : 0;
        put16(p, static_cast<uint32_t>(c.seed_x));
        put16(p + 2, static_cast<uint32_t>(c.seed_y));
        p[4] = static_cast<uint8_t>(c.number_col);
        p[5] = static_cast<uint8_t>(c.number_row);
        kept.clan = c.clan;
        kept.players = c.players;
        kept.seed_x = c.seed_x;
        kept.seed_y = c.seed_y;
        kept.number_col = c.number_col;
        kept.number_row = c.number_row;
        w.len += need;
    }
    return true;
}

bool frame_put_land_map(FrameWriter& w, const PlaneRows& map) {
    for (int y = 0; y < PLANE_H; ++y)
        if (!put_plane_row(w, REC_LAND_MAP, y, map[y], w.sent->land_map[y])) return false;
    return true;
}

// Beeps, pauses and history lines leave no trace in `sent`, so nothing filters out repeats: call
// once for each event, and again in the next message just when this returned false.
bool frame_put_beep(FrameWriter& w, int divisor, int ticks) {
    if (!room(w, 5)) return false;
    uint8_t* p = w.buf + w.len;
    p[0] = REC_BEEP;
    put16(p + 1, static_cast<uint32_t>(divisor));
    put16(p + 3, static_cast<uint32_t>(ticks));
    w.len += 5;
    return true;
}

bool frame_put_pause(FrameWriter& w, int ticks) {
    if (!room(w, 3)) return false;
    uint8_t* p = w.buf + w.len;
    p[0] = REC_PAUSE;
    // Clamped to what 16 bits hold; without this a pause of 70000 ticks would wrap round to 4464.
    put16(p + 1, static_cast<uint32_t>(ticks < 0 ? 0 : ticks > 0xffff ? 0xffff : ticks));
    w.len += 3;
    return true;
}

bool frame_put_history(FrameWriter& w, const char* sjis) {
    // Cut where the line would not fit, never parting a double-byte character.
    int n = 0;
    while (sjis[n]) {
        // A lead byte right before the terminator counts as one byte, so the walk cannot step over
        // the end of the string.
        int step = sjis_is_lead(static_cast<uint8_t>(sjis[n])) && sjis[n + 1] ? 2 : 1;
        if (n + step > FRAME_HISTORY_BYTES) break;
        n += step;
    }
    // An empty line counts as written although no record is made; the reader refuses a history
    // record of length zero.
    if (n == 0) return true;
    if (!room(w, 2 + n)) return false;
    uint8_t* p = w.buf + w.len;
    p[0] = REC_HISTORY;
    p[1] = static_cast<uint8_t>(n);
    std::memcpy(p + 2, sjis, static_cast<size_t>(n));
    w.len += 2 + n;
    return true;
}

int frame_end(FrameWriter& w, bool more) {
    // Byte 13 holds the flags that frame_begin wrote, so it may be touched just when the header is
    // there. The return value is the message's length in bytes.
    if (w.len >= FRAME_HEADER_BYTES && more) w.buf[13] |= FRAME_MORE;
    return w.len;
}

bool frame_read_header(const uint8_t* msg, int len, FrameHeader* header) {
    if (len < FRAME_HEADER_BYTES || std::memcmp(msg, MAGIC, 4) != 0) return false;
    // Keeps a bad header from putting the cursor outside the cell array. The cursor row is held
    // against SCREEN_MAX_ROWS, not against the message's own row count.
    if (msg[14] < 25 || msg[14] > SCREEN_MAX_ROWS || msg[15] >= SCREEN_COLS || msg[16] >= SCREEN_MAX_ROWS) return false;
    header->frame = get32(msg + 4);
    header->at = get32(msg + 8);
    header->awaited = msg[12];
    header->flags = msg[13];
    header->rows = msg[14];
    header->cursor_col = msg[15];
    header->cursor_row = msg[16];
    return true;
}

FrameResult frame_decode(const uint8_t* msg, int len, FrameView& view, FrameHeader* header, const FrameSink* sink) {
    FrameHeader h;
    if (!msg || !frame_read_header(msg, len, &h)) return FRAME_BAD;
    // The whole message is checked before anything changes, so a bad one, or a gap found below,
    // leaves the view and the caller's header untouched and calls no sink.
    if (!read_records(msg, len, nullptr, nullptr)) return FRAME_BAD;
    bool whole = (h.flags & FRAME_WHOLE) != 0;
    // A difference makes sense just on top of the frame it was made against. With view.frame at 7,
    // frame 8 is applied and frame 9 reports a gap; a whole frame is taken at any number and
    // restarts the sequence from there.
    if (!whole && h.frame != view.frame + 1) return FRAME_GAP;
    if (whole) frame_view_blank(view);
    view.frame = h.frame;
    view.rows = h.rows;
    view.cursor_col = h.cursor_col;
    view.cursor_row = h.cursor_row;
    view.cursor_visible = (h.flags & FRAME_CURSOR) != 0;
    // The result can be ignored because the same bytes have just passed the same checks.
    read_records(msg, len, &view, sink);
    if (header) *header = h;
    return FRAME_OK;
}
