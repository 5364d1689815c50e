// The net host (--host=net): the game process of an online game. Its keys come from the
// game's key log in JetStream, replayed at once without showing anything, and then from the
// seats, each taken only from the seat the game awaits, with the log's length the seat was
// shown, and appended to the log before the game sees it. Every seat is sent its own screen:
// the live one while it holds the keyboard or while nobody holds it alone, a waiting view
// while another player does. Nothing is kept that the log cannot rebuild: killed at any
// moment, the next process replays to the same screen.
#include "host/net_host.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/keyboard_seat.h"
#include "frame/map_numbers.h"
#include "frame/named_keys.h"
#include "frame/screen.h"
#include "frame/sit_in_keys.h"
#include "frame/sjis.h"
#include "frame/square_marks.h"
#include "frame/text_history.h"
#include "frame/text_pixels.h"
#include "host/host.h"
#include "host/host_internal.h"
#include "host/help_page.h"
#include "host/key_script.h"
#include "host/land_frame.h"
#include "host/land_view.h"
#include "online/frame_events.h"
#include "online/key_log.h"
#include "online/key_log_stream.h"
#include "online/nats_session.h"
#include "online/seat_messages.h"
#include "text/text.h"

namespace {

// A seat whose hellos (every 5 s) stopped this long ago is not online.
constexpr int64_t ONLINE_MS = 15000;
// How long a wait for a key blocks before it looks at the hellos and the idle time again.
constexpr int POLL_MS = 200;
// Retries of an append whose answer was lost (the server restarting): the same message id,
// so a stored one is not stored twice.
constexpr int APPEND_TRIES = 40;
// A whole screen: the cells, the plane packed, the marks; more than any change.
constexpr int WHOLE_BYTES = 64 * 1024;

// The keys a seat may never send: the views its own client shows (F1, F2, F4), a Shift-JIS
// lead byte alone (its trail would be peeked for, and a peek cannot wait for a seat), and a
// sit-in's code (the game would take it as a seat away, back or resigned).
bool seat_may_send(uint16_t code) {
    if (code == 0 || code == key_code("f1") || code == key_code("f2") || code == key_code("f4")) return false;
    if (is_sit_in_key(code)) return false;
    return !((code >> 8) == 0 && sjis_is_lead(static_cast<uint8_t>(code & 0xFF)));
}

int64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The history lines a seat is sent again when it comes (back) with nothing.
constexpr int HISTORY_RESENT = 200;

struct Seat {
    FrameView sent;           // what this seat was last sent
    int64_t last_hello = -1;  // when its last hello came (-1: none yet)
    bool whole = true;        // its next message starts from a blank picture
    // Its history (F1): the last line it was sent, found again among its lines to send those
    // after it; history_added() then, to look only when a line was kept since.
    TextCell last_line[SCREEN_COLS];
    bool has_last = false;
    uint32_t added_seen = 0;
    bool history_due = true;
    bool away = false;        // past its grace time: the stand-in answers for it
};

// The keys a stand-in may press for an away seat in a row before it gives up and waits for
// the player: a question it has no answer for must not fill the log.
constexpr int STAND_IN_LIMIT = 400;

struct Net {
    NatsSession session;
    std::string game, log_subject, writer;
    online::GameOptions options;
    uint64_t last_sequence = 0;    // the log's last record, expected by the next append
    uint32_t key_records = 0;      // `key` records in the log: the AT a seat's key must name
    std::vector<uint16_t> replay;  // the log's keys, taken before any seat's
    size_t replay_pos = 0;
    bool pending = false;  // a key logged at a peek, not taken yet
    uint16_t pending_key = 0;
    natsSubscription* keys = nullptr;
    natsSubscription* hellos = nullptr;
    kvStore* status = nullptr;
    std::string status_sent;
    int64_t idle_ms = 60000;
    int tick_ms = 55;
    int64_t last_hello = 0;  // any seat's
    uint32_t virtual_ticks = 0;
    bool awaiting = false;  // a seat's key is awaited now
    int title_answers = 0;  // `key 0` records: the title's questions answered
    int64_t opened_ms = 0;  // when the host began to open (connecting, reading the log)
    int stand_in_keys = 0;  // the stand-in's keys since the last of a seat's own
    bool live = false;      // the replay is over
    Seat seats[online::MAX_SEATS + 1];
    uint8_t buf[WHOLE_BYTES];
    FrameView blank;  // the marks and plane of the waiting view
    Screen waiting;
    FrameLand land;  // the land's public facts (F2) and its bare map
    PlaneRows land_map;
    int land_month = -1;  // the year * 12 + month they were read in
};

Net* net = nullptr;
NetGameFacts facts;

bool replaying() { return net->replay_pos < net->replay.size(); }

bool seat_online(int s, int64_t now) {
    return net->seats[s].last_hello >= 0 && now - net->seats[s].last_hello < ONLINE_MS;
}

// --- the game's status in the key-value bucket, for `rediz_server status` ---

// The game's program ends by itself only when the game is over (its ending, or a quit that
// ends it for every seat); the host's own stops (idle, refused) leave it to go on later.
bool host_stops = false;

void put_status(bool running) {
    if (!net->status) return;
    int year = 0, month = 0;
    if (facts.date) facts.date(&year, &month);
    int64_t now = now_ms();
    std::string json = "{\"id\":\"" + net->game + "\",\"year\":" + std::to_string(year) +
                       ",\"month\":" + std::to_string(month) +
                       ",\"players\":" + std::to_string(net->options.players) +
                       ",\"awaited\":" + std::to_string(keyboard_seat()) + ",\"seats\":[";
    for (int s = 1; s <= net->options.players; ++s) {
        if (s > 1) json += ",";
        json += std::string("{\"seat\":") + std::to_string(s) +
                ",\"online\":" + (seat_online(s, now) ? "true" : "false") +
                ",\"away\":" + (net->seats[s].away ? "true" : "false") +
                ",\"computer\":" + (net->seats[s].away ? "true" : "false") + "}";
    }
    json += "],\"pid\":" + std::to_string(running ? getpid() : 0);
    if ((facts.over && facts.over()) || (!running && !host_stops)) json += ",\"over\":true";
    json += "}";
    if (json == net->status_sent) return;
    uint64_t rev = 0;
    if (kvStore_PutString(&rev, net->status, net->game.c_str(), json.c_str()) == NATS_OK) net->status_sent = json;
}

// --- what each seat is sent ---

// The "waiting for player N (clan)" view: the screen's rows, blank but for the line.
void make_waiting_view(int holder) {
    Screen& w = net->waiting;
    w = Screen{};
    w.rows = screen.rows;
    char clan[64] = "";
    if (facts.clan_name) facts.clan_name(holder, clan, sizeof clan);
    char line[160];
    std::snprintf(line, sizeof line, tr(T_NET_WAITING), holder, clan);
    int width = static_cast<int>(std::strlen(line));
    int col = width < SCREEN_COLS ? (SCREEN_COLS - width) / 2 : 0;
    screen_put_cells(w, col, w.rows / 2, line);
}

// The land as everybody may know it, read again once a month (wars change it within a
// month too; the next month's reading tells them).
void refresh_land() {
    int year = 0, month = 0;
    if (facts.date) facts.date(&year, &month);
    if (year * 12 + month == net->land_month) return;
    net->land_month = year * 12 + month;
    static LandFacts read;
    if (land_view_facts(&read, net->land_map)) land_facts_to_frame(read, &net->land);
    else net->land = FrameLand{};
}

// One history line as Shift-JIS, its trailing blanks left out.
void line_text(const TextCell* cells, char* out) {
    int n = 0;
    for (int c = 0; c < SCREEN_COLS; ++c) {
        if (cells[c].kind == CELL_TRAIL) continue;
        if (cells[c].kind == CELL_EMPTY || cells[c].kind == CELL_BROKEN) out[n++] = ' ';
        else if (cells[c].kind == CELL_LEAD && c + 1 < SCREEN_COLS) {
            out[n++] = static_cast<char>(cells[c].byte);
            out[n++] = static_cast<char>(cells[c + 1].byte);
        } else out[n++] = static_cast<char>(cells[c].byte);
    }
    while (n > 0 && out[n - 1] == ' ') --n;
    out[n] = 0;
}

// The lines seat s may read that it has not been sent, as many as the message holds; the
// rest go in the next. Read as the seat's viewer, the game's own viewer given back.
bool put_history(FrameWriter& w, Seat& seat, int s) {
    if (!seat.history_due && history_added() == seat.added_seen) return true;
    int keep = history_viewer();
    history_set_viewer(s);
    int n = history_count(), from = n > HISTORY_RESENT ? n - HISTORY_RESENT : 0;
    if (seat.has_last)
        for (int i = n - 1; i >= 0 && i >= n - 2 * HISTORY_RESENT; --i)
            if (std::memcmp(history_line(i), seat.last_line, sizeof seat.last_line) == 0) {
                from = i + 1;
                break;
            }
    bool all = true;
    char text[SCREEN_COLS * 2 + 1];
    for (int i = from; i < n; ++i) {
        const TextCell* line = history_line(i);
        line_text(line, text);
        if (!frame_put_history(w, text)) {
            all = false;
            break;
        }
        std::memcpy(seat.last_line, line, sizeof seat.last_line);
        seat.has_last = true;
    }
    history_set_viewer(keep);
    seat.history_due = !all;
    if (all) seat.added_seen = history_added();
    return all;
}

// Sends seat s what changed since its last message, in parts of at most a change's size
// (a whole picture in one), with a beep or a pause after it when asked.
void send_to_seat(int s, int beep_divisor, int beep_ticks, int pause_ticks) {
    Seat& seat = net->seats[s];
    if (seat.whole) {
        seat.has_last = false;
        seat.history_due = true;
    }
    int holder = keyboard_seat();
    bool waiting = keyboard_held_alone() && holder != s && holder != KEYBOARD_TITLE_SEAT;
    uint8_t flags = 0;
    if (seat.whole) flags |= FRAME_WHOLE;
    if (net->awaiting && holder == s) flags |= FRAME_YOUR_TURN;
    if (waiting) {
        flags |= FRAME_WAITING;
        make_waiting_view(holder);
    }
    const Screen& shown = waiting ? net->waiting : screen;
    std::string subject = online::seat_subject(net->game, s, "screen");
    for (int part = 0; part < 64; ++part) {
        FrameWriter w;
        int cap = seat.whole ? WHOLE_BYTES : FRAME_CHANGE_BYTES;
        frame_begin(w, net->buf, cap, seat.sent, shown, net->key_records, static_cast<uint8_t>(holder), flags);
        bool all = waiting ? frame_put_screen(w, shown, net->blank.plane) &&
                                 frame_put_marks(w, net->blank.squares, net->blank.numbers)
                           : frame_put_screen(w, shown, screen_plane()) &&
                                 frame_put_marks(w, square_marks, map_numbers);
        all = all && frame_put_land(w, net->land) && frame_put_land_map(w, net->land_map) &&
              put_history(w, seat, s);
        if (all && !waiting && beep_ticks > 0) all = frame_put_beep(w, beep_divisor, beep_ticks);
        if (all && !waiting && pause_ticks > 0) all = frame_put_pause(w, pause_ticks);
        int len = frame_end(w, !all);
        natsConnection_Publish(net->session.conn, subject.c_str(), net->buf, len);
        seat.whole = false;
        flags &= static_cast<uint8_t>(~FRAME_WHOLE);
        if (all) break;
    }
}

// Every seat that is listening gets its message; nobody's while the log is replayed.
void send_frames(int beep_divisor = 0, int beep_ticks = 0, int pause_ticks = 0) {
    if (replaying()) return;
    refresh_land();
    int64_t now = now_ms();
    for (int s = 1; s <= net->options.players; ++s)
        if (seat_online(s, now)) send_to_seat(s, beep_divisor, beep_ticks, pause_ticks);
    natsConnection_Flush(net->session.conn);
    put_status(true);
}

// The seat a subject rediz.GAME.SEAT.what names, 0 when it is not one of this game's.
int seat_of(const char* subject) {
    std::string prefix = "rediz." + net->game + ".";
    if (std::strncmp(subject, prefix.c_str(), prefix.size()) != 0) return 0;
    const char* p = subject + prefix.size();
    if (p[0] < '1' || p[0] > '8' || p[1] != '.') return 0;
    int s = p[0] - '0';
    return s <= net->options.players ? s : 0;
}

void append(const online::LogRecord& record);

void take_hello(natsMsg* msg) {
    int s = seat_of(natsMsg_GetSubject(msg));
    uint32_t frame = 0;
    std::string text(natsMsg_GetData(msg), static_cast<size_t>(natsMsg_GetDataLength(msg)));
    if (s == 0 || !online::parse_hello(text, frame)) return;
    Seat& seat = net->seats[s];
    bool was_online = seat_online(s, now_ms());
    seat.last_hello = net->last_hello = now_ms();
    // The player is back: his seat is his again from the next key.
    if (seat.away && !replaying()) {
        append(online::seat_record(online::RecordKind::back, s));
        seat.away = false;
        net->stand_in_keys = 0;
    }
    // A seat that lost a message, or holds none, starts again from a whole picture.
    if (frame == 0 || frame != seat.sent.frame || !was_online) seat.whole = true;
    if (seat.whole && !replaying()) {
        refresh_land();
        send_to_seat(s, 0, 0, 0);
        natsConnection_Flush(net->session.conn);
    }
    put_status(true);
}

void take_hellos(int wait_ms) {
    natsMsg* msg = nullptr;
    if (natsSubscription_NextMsg(&msg, net->hellos, wait_ms < 1 ? 1 : wait_ms) != NATS_OK) return;
    take_hello(msg);
    natsMsg_Destroy(msg);
    uint64_t queued = 0;
    while (natsSubscription_QueuedMsgs(net->hellos, &queued) == NATS_OK && queued > 0 &&
           natsSubscription_NextMsg(&msg, net->hellos, 1) == NATS_OK) {
        take_hello(msg);
        natsMsg_Destroy(msg);
    }
}

void take_queued_hellos() {
    uint64_t queued = 0;
    if (natsSubscription_QueuedMsgs(net->hellos, &queued) == NATS_OK && queued > 0) take_hellos(1);
}

// --- the log ---

[[noreturn]] void lost_the_game(const char* why) {
    host_stops = true;
    std::fprintf(stderr, "rediz: game %s: %s\n", net->game.c_str(), why);
    host_exit(4);
}

// Appends one record, expecting the log's last; another process's append in between ends
// this one (it no longer owns the game), and nothing is applied that was not stored.
// For the fault tests only (REDIZ_TEST_DIE_AFTER_APPEND=N): the process that appends the
// log's Nth key record dies of SIGKILL as soon as the append is acknowledged, before the game
// takes the key, the moment at which a key is stored and nobody was shown it. 0: never.
uint64_t die_after_key_record() {
    static long n = -1;
    if (n < 0) {
        const char* v = std::getenv("REDIZ_TEST_DIE_AFTER_APPEND");
        n = v ? std::atol(v) : 0;
        if (n < 0) n = 0;
    }
    return static_cast<uint64_t>(n);
}

void append(const online::LogRecord& record) {
    std::string line = online::format_record(record);
    for (int attempt = 0; attempt < APPEND_TRIES; ++attempt) {
        uint64_t seq = 0;
        online::AppendResult r = online::append_record(net->session.js, net->log_subject, line, net->last_sequence,
                                                       net->writer, seq);
        if (r == online::AppendResult::appended) {
            net->last_sequence = seq;
            if (record.kind == online::RecordKind::key) ++net->key_records;
            if (record.kind == online::RecordKind::key && net->key_records == die_after_key_record())
                raise(SIGKILL);
            return;
        }
        if (r == online::AppendResult::refused)
            lost_the_game("another process appended to its log: this one stops");
        usleep(250 * 1000);
    }
    lost_the_game("its log cannot be written");
}

// The key a seat sent, when it is the one the game awaits: from the awaited seat, naming the
// log's length, a key a seat may send. Anything else is dropped unlogged.
bool awaited_key(natsMsg* msg, uint16_t* key) {
    int s = seat_of(natsMsg_GetSubject(msg));
    online::KeyMessage k;
    int len = natsMsg_GetDataLength(msg);
    if (s == 0 || s != keyboard_seat() || len > static_cast<int>(online::MAX_KEY_MESSAGE)) return false;
    if (!online::parse_key_message(std::string(natsMsg_GetData(msg), static_cast<size_t>(len)), k)) return false;
    if (k.at != net->key_records || !seat_may_send(static_cast<uint16_t>(k.code))) return false;
    append(online::key_record(s, k.code));
    *key = static_cast<uint16_t>(k.code);
    return true;
}

// The next awaited key among those queued, within wait_ms; false when none came.
bool next_seat_key(int wait_ms, uint16_t* key) {
    natsMsg* msg = nullptr;
    int64_t until = now_ms() + wait_ms;
    for (;;) {
        int64_t left = until - now_ms();
        if (natsSubscription_NextMsg(&msg, net->keys, left < 1 ? 1 : static_cast<int64_t>(left)) != NATS_OK)
            return false;
        bool taken = awaited_key(msg, key);
        natsMsg_Destroy(msg);
        if (taken) return true;
        if (now_ms() >= until) return false;
    }
}

void stop_when_idle() {
    if (now_ms() - net->last_hello < net->idle_ms) return;
    // Nobody is there: the game waits in its log, and the next hello or key starts it again.
    host_stops = true;
    std::fprintf(stderr, "rediz: game %s: no seat has said hello for %lld s: stopping\n", net->game.c_str(),
                 static_cast<long long>(net->idle_ms / 1000));
    host_exit(0);
}

// The title's questions are the server's: the game's own options, as a `key 0` record each
// (the lobby writes them when it creates the game; a log without them gets them here).
uint16_t title_answer() {
    int asked = net->title_answers++;
    char digit = '2';             // a new game
    if (asked == 0) digit = '1';  // the messages' speed: the viewers set their own
    else if (asked == 1) digit = static_cast<char>('0' + net->options.temper);
    uint16_t key = static_cast<uint16_t>(scan_code_for_char(static_cast<uint8_t>(digit)) << 8 | digit);
    append(online::key_record(KEYBOARD_TITLE_SEAT, key));
    return key;
}

// --- an away seat's stand-in ---

uint16_t char_key(char c) { return static_cast<uint16_t>(scan_code_for_char(static_cast<uint8_t>(c)) << 8 | c); }

// What the stand-in presses at the question on screen: it rests the turn, sends the lord
// alone to a defence, hands a battle to the computer's command (F5), presses on at a
// hand-over or an ending, and backs out of anything else. None for a clan choice (only the
// player chooses his clan) or when it has pressed too many keys in a row.
bool stand_in_answer(uint16_t* key) {
    if (net->stand_in_keys >= STAND_IN_LIMIT) return false;
    switch (help_topic()) {
    case HELP_CHOOSE_CLAN:
    case HELP_TITLE: return false;
    case HELP_TURN_MENU: *key = char_key('8'); break;
    case HELP_HAND_OVER: *key = char_key(' '); break;
    case HELP_BATTLE_MENU: *key = key_code("f5"); break;
    case HELP_ENDING: *key = net->stand_in_keys % 2 ? key_code("enter") : char_key(' '); break;
    default: *key = key_code("esc"); break;
    }
    return true;
}

// Seat s has been awaited since `since`: past its grace time with no hello from it, it is
// away (logged, and told in the status), and the stand-in's key is logged and taken for it.
bool stand_in_key(int s, int64_t since, uint16_t* key) {
    if (s < 1 || s > net->options.players) return false;
    Seat& seat = net->seats[s];
    // A game nobody is at waits: the computer never plays it on alone.
    bool someone = false;
    for (int other = 1; other <= net->options.players; ++other)
        if (other != s && seat_online(other, now_ms())) someone = true;
    if (!someone) return false;
    if (!seat.away) {
        int64_t grace = static_cast<int64_t>(net->options.grace) * 1000, now = now_ms();
        int64_t from = seat.last_hello > since ? seat.last_hello : since;
        if (seat_online(s, now) || now - from < grace) return false;
        append(online::seat_record(online::RecordKind::away, s));
        seat.away = true;
        put_status(true);
    }
    if (!stand_in_answer(key)) return false;
    append(online::key_record(s, *key));
    ++net->stand_in_keys;
    return true;
}

// --- the backend ---

// Once, when the last key of the log has been taken: the game stands where the log left it.
void going_live() {
    if (net->live) return;
    net->live = true;
    std::fprintf(stderr, "rediz: game %s: read and replayed %zu keys in %lld ms\n", net->game.c_str(),
                 net->replay.size(), static_cast<long long>(now_ms() - net->opened_ms));
}

uint16_t take_key() {
    if (net->pending) {
        net->pending = false;
        return net->pending_key;
    }
    if (replaying()) return net->replay[net->replay_pos++];
    going_live();
    if (keyboard_seat() == KEYBOARD_TITLE_SEAT) return title_answer();
    net->awaiting = true;
    send_frames();
    uint16_t key = 0;
    int s = keyboard_seat();
    int64_t since = now_ms();
    for (;;) {
        take_queued_hellos();
        if (stand_in_key(s, since, &key)) break;
        if (next_seat_key(POLL_MS, &key)) {
            net->stand_in_keys = 0;
            break;
        }
        stop_when_idle();
    }
    net->awaiting = false;
    return key;
}

// A peek sees a key only once it is in the log, and what it saw must be what a replay of
// the log sees there: the next record. So a seat's awaited key is logged when a peek finds
// it, and a peek that finds none logs a key 0, which the game's prompts pass over; either is
// the next key taken, and every peek until then sees it.
uint16_t peek_key() {
    if (net->pending) return net->pending_key;
    if (replaying()) return net->replay[net->replay_pos];
    going_live();
    take_queued_hellos();
    uint16_t key = 0;
    uint64_t queued = 0;
    if (!(natsSubscription_QueuedMsgs(net->keys, &queued) == NATS_OK && queued > 0 && next_seat_key(1, &key))) {
        key = 0;
        append(online::key_record(keyboard_seat(), 0));
    }
    net->pending = true;
    net->pending_key = key;
    return key;
}

// A seat's keys sent before the game asks are not kept for it, as a prompt forgets the keys
// typed ahead; a key already logged is the game's, never flushed.
void flush_keys() {
    if (replaying()) return;
    natsMsg* msg = nullptr;
    uint64_t queued = 0;
    while (natsSubscription_QueuedMsgs(net->keys, &queued) == NATS_OK && queued > 0 &&
           natsSubscription_NextMsg(&msg, net->keys, 1) == NATS_OK)
        natsMsg_Destroy(msg);
}

// Waits the fixed time, so that every viewer sees the message; each viewer's client pauses
// at its own speed on the pause it is sent. A replay does not wait.
void live_wait(int n) {
    int64_t until = now_ms() + static_cast<int64_t>(n) * net->tick_ms;
    for (int64_t left; (left = until - now_ms()) > 0;)
        take_hellos(static_cast<int>(left < POLL_MS ? left : POLL_MS));
}

void wait_ticks(int n) {
    net->virtual_ticks += static_cast<uint32_t>(n);
    if (replaying()) return;
    send_frames(0, 0, n);
    live_wait(n);
}

uint32_t ticks() { return net->virtual_ticks; }

void beep(int divisor, int n) {
    net->virtual_ticks += static_cast<uint32_t>(n);
    if (replaying()) return;
    send_frames(divisor, n, 0);
    live_wait(n);
}

void present() {}  // what the seats see is sent when the game waits or asks

void close(int) {
    if (!net) return;
    put_status(false);
    nats_close(&net->session);
    nats_library_close();
}

const HostBackend backend = {take_key, peek_key, flush_keys, wait_ticks, ticks, beep, present, close};

bool refuse(const char* why) {
    std::fprintf(stderr, "rediz: the net host cannot start: %s\n", why);
    return false;
}

// Reads the log whole: its options first, then every key for the replay.
bool read_game(std::string* why) {
    online::LogContents log;
    if (online::read_log(net->session.js, net->log_subject, log) != online::ReadResult::read) {
        *why = "its log cannot be read";
        return false;
    }
    online::LogRecord record;
    if (log.lines.empty() || !online::parse_record(log.lines[0], record) ||
        record.kind != online::RecordKind::options) {
        *why = "it has no log (no such game?)";
        return false;
    }
    net->options = record.options;
    net->last_sequence = log.last_sequence;
    for (size_t i = 1; i < log.lines.size(); ++i) {
        if (!online::parse_record(log.lines[i], record) || record.kind == online::RecordKind::options) {
            *why = "its log holds a record that is not one (record " + std::to_string(i + 1) + ")";
            return false;
        }
        if (record.kind == online::RecordKind::away || record.kind == online::RecordKind::back) {
            if (record.seat <= net->options.players)
                net->seats[record.seat].away = record.kind == online::RecordKind::away;
            continue;
        }
        if (record.kind != online::RecordKind::key) continue;
        if (record.seat == KEYBOARD_TITLE_SEAT) ++net->title_answers;
        net->replay.push_back(static_cast<uint16_t>(record.code));
        ++net->key_records;
    }
    return true;
}

}  // namespace

void net_host_offer_facts(const NetGameFacts& f) { facts = f; }

int net_host_players() { return net ? net->options.players : 0; }

bool net_host_open(const HostOptions& options) {
    if (!options.online_game || !online::valid_game_id(options.online_game))
        return refuse("--online=GAME (12 lowercase hex digits) is needed");
    const char* secret = std::getenv(lobby_secret_env);
    if (!secret || !*secret) return refuse("REDIZ_NATS_SECRET_FILE names no file");
    net = new Net();
    net->opened_ms = now_ms();
    net->game = options.online_game;
    net->log_subject = online::log_subject(net->game);
    if (options.net_idle_seconds > 0) net->idle_ms = static_cast<int64_t>(options.net_idle_seconds) * 1000;
    if (options.net_tick_ms >= 0) net->tick_ms = options.net_tick_ms;
    char writer[64];
    std::snprintf(writer, sizeof writer, "%d.%lld", static_cast<int>(getpid()), static_cast<long long>(now_ms()));
    net->writer = writer;
    frame_view_blank(net->blank);
    NatsConnectOptions connect;
    connect.keep_trying = true;
    connect.want_jetstream = true;
    connect.name = "rediz game";
    std::string why;
    std::string urls = options.nats_urls ? options.nats_urls : "nats://127.0.0.1:4222";
    if (nats_open_lobby(&net->session, urls, secret, connect, &why) != nats_opened) return refuse(why.c_str());
    if (!read_game(&why)) return refuse(why.c_str());
    if (options.seed >= 0 && static_cast<uint32_t>(options.seed) != net->options.seed)
        return refuse("--seed is not the seed of its log");
    if (!set_text_language(net->options.lang.c_str())) return refuse("its language is not one of the programs'");
    std::string keys = "rediz." + net->game + ".*.key", hellos = "rediz." + net->game + ".*.hello";
    if (natsConnection_SubscribeSync(&net->keys, net->session.conn, keys.c_str()) != NATS_OK ||
        natsConnection_SubscribeSync(&net->hellos, net->session.conn, hellos.c_str()) != NATS_OK)
        return refuse("cannot listen to its seats");
    natsConnection_Flush(net->session.conn);
    if (js_KeyValue(&net->status, net->session.js, "REDIZ_GAMES") != NATS_OK) net->status = nullptr;
    net->virtual_ticks = net->options.seed;
    net->last_hello = now_ms();
    host_fix_seed(net->options.seed);
    host_register_backend(&backend);
    return true;
}
