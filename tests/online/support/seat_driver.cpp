// Scripted players for online games, for the fault tests and the figures: every seat of every
// game it is given says hello as a client does, and whenever a game awaits one of its seats
// the driver sends, on that seat's subject, the next key of the game's hot-seat key script.
// Exactly one seat is awaited at any moment, so the game takes the script's keys in the
// script's order, which makes it the hot-seat game of the same keys and seed.
//
// It connects once, as the lobby's user, and serves any number of games from one thread, so
// that a load of hundreds of games is one process. It measures what a player would feel: the
// time from a key sent to the first frame of that game that follows it, and the bytes of each
// frame event a seat is sent.
//
//   seat_driver --nats=URLS --secret-file=FILE --game=GAME:PLAYERS:KEYS [--game=...]
//               [--games=FILE] [--think-ms=N] [--seconds=S] [--until=done|time]
//               [--latencies=FILE] [--report=FILE] [--screens=DIR]
//               [--control=DIR --pause-at=N[,N...]] [--warmup=S] [--verbose]
//
// KEYS is a key script of the keys after the title questions (which the server answers).
// --games=FILE has one "GAME PLAYERS KEYS" a line. --until=done (the default) ends once every
// game has taken all its keys (status 0) or at --seconds (status 1); --until=time plays for
// --seconds and ends with status 0. A key whose game shows nothing new within a second is
// sent again: the game process may have been killed and started anew, and a key for a log
// length that has passed is dropped by the game.
//
// --screens=DIR writes each seat's last screen as text rows (DIR/GAME.SEAT.txt, as the
// headless host's --dump writes them) at the end. --pause-at lets a fault test act at a known
// point of a one-game run: when the game asks for key N of its script (0-based), the driver
// writes N to DIR/paused and waits, saying hello as before, until DIR/go appears; it removes
// both and sends the key. When DIR/go holds "kill PID", PID is killed (SIGKILL) the moment the
// key has been handed to the server, so that the game process dies while it takes the key.
#include <nats/nats.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/screen.h"
#include "host/key_script.h"
#include "online/frame_events.h"
#include "online/nats_session.h"
#include "online/seat_messages.h"

namespace {

double now_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The frame header's fields the driver reads (the layout is online/frame_events.h').
constexpr int HEADER_BYTES = 17;
constexpr uint8_t FLAG_WHOLE = 1, FLAG_YOUR_TURN = 2, FLAG_MORE = 16;

struct Seat {
    uint32_t frame = 0;  // the last frame number it was sent
    long messages = 0, bytes = 0;
    long whole_messages = 0, whole_bytes = 0;
    long largest_change = 0;  // the largest message that was not a whole screen
};

struct Game {
    std::string id;
    int players = 0;
    std::vector<uint16_t> keys;
    Seat seats[9];
    long base = -1;          // the log's key count when the first key was asked for
    long sent_at = -1;       // the log length the last key sent follows
    double sent_time = 0;    // when it was sent
    double resent_time = 0;  // when it was last sent again
    bool measured = true;    // the last key's latency was taken
    long due_at = -1;        // a key to send once its think time is over
    int due_seat = 0;
    int sent_seat = 0;  // the seat the last key was sent on
    double due_time = 0;
    long taken = 0;  // keys the game has taken (its at past the base)
    bool done = false;
    std::vector<FrameView*> views;  // each seat's picture, with --screens
    double joins = 0;               // when its seats first say hello (ms from the start)
};

struct Options {
    std::string nats, secret_file, latencies, report, screens, control;
    std::vector<long> pause_at;
    double think_ms = 0, seconds = 600;
    double warmup = 0;     // seconds at the start whose latencies and messages are not counted
    double ramp = 0;       // the games' first hellos spread over this many seconds
    bool verbose = false;  // every frame's header and every key on standard error
    bool until_done = true;
};

bool read_keys(const std::string& path, std::vector<uint16_t>* keys) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    keys->assign(KEY_SCRIPT_MAX, 0);
    int bad_line = 0;
    int count = parse_key_script(text.data(), static_cast<int>(text.size()), keys->data(), KEY_SCRIPT_MAX,
                                 &bad_line);
    if (count < 0) {
        std::fprintf(stderr, "seat_driver: %s: bad key script at line %d\n", path.c_str(), bad_line);
        return false;
    }
    keys->resize(static_cast<size_t>(count));
    return true;
}

bool add_game(const std::string& spec, std::vector<Game>* games) {
    // GAME:PLAYERS:KEYS or "GAME PLAYERS KEYS"
    std::string s = spec;
    std::replace(s.begin(), s.end(), ' ', ':');
    size_t a = s.find(':'), b = a == std::string::npos ? a : s.find(':', a + 1);
    if (b == std::string::npos) return false;
    Game g;
    g.id = s.substr(0, a);
    g.players = std::atoi(s.substr(a + 1, b - a - 1).c_str());
    if (g.players < 1 || g.players > 8 || !read_keys(s.substr(b + 1), &g.keys)) return false;
    games->push_back(std::move(g));
    return true;
}

void publish(natsConnection* nc, const std::string& subject, const std::string& text) {
    natsConnection_Publish(nc, subject.c_str(), text.data(), static_cast<int>(text.size()));
}

void say_hellos(natsConnection* nc, std::vector<Game>& games, double since_start) {
    for (Game& g : games)
        for (int seat = 1; since_start >= g.joins && seat <= g.players; ++seat)
            publish(nc, online::seat_subject(g.id, seat, "hello"), online::format_hello(g.seats[seat].frame));
}

uint32_t u32_at(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::vector<Game> games;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            size_t n = std::strlen(name);
            return a.compare(0, n, name) == 0 ? argv[i] + n : nullptr;
        };
        const char* v;
        if ((v = value("--nats="))) o.nats = v;
        else if ((v = value("--secret-file="))) o.secret_file = v;
        else if ((v = value("--latencies="))) o.latencies = v;
        else if ((v = value("--report="))) o.report = v;
        else if ((v = value("--screens="))) o.screens = v;
        else if (a == "--verbose") o.verbose = true;
        else if ((v = value("--control="))) o.control = v;
        else if ((v = value("--pause-at="))) {
            for (const char* p = v; *p;) {
                o.pause_at.push_back(std::strtol(p, const_cast<char**>(&p), 10));
                if (*p == ',') ++p;
                else if (*p) break;
            }
        } else if ((v = value("--think-ms="))) o.think_ms = std::atof(v);
        else if ((v = value("--seconds="))) o.seconds = std::atof(v);
        else if ((v = value("--warmup="))) o.warmup = std::atof(v);
        else if ((v = value("--ramp="))) o.ramp = std::atof(v);
        else if ((v = value("--until="))) o.until_done = std::strcmp(v, "time") != 0;
        else if ((v = value("--game="))) {
            if (!add_game(v, &games)) {
                std::fprintf(stderr, "seat_driver: bad game %s\n", v);
                return 2;
            }
        } else if ((v = value("--games="))) {
            FILE* f = std::fopen(v, "r");
            if (f == nullptr) {
                std::fprintf(stderr, "seat_driver: cannot read %s\n", v);
                return 2;
            }
            char line[1024];
            while (std::fgets(line, sizeof line, f)) {
                std::string l = line;
                while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
                if (!l.empty() && !add_game(l, &games)) {
                    std::fprintf(stderr, "seat_driver: bad game line %s\n", l.c_str());
                    std::fclose(f);
                    return 2;
                }
            }
            std::fclose(f);
        } else {
            std::fprintf(stderr, "seat_driver: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (o.nats.empty() || o.secret_file.empty() || games.empty()) {
        std::fprintf(stderr, "usage: seat_driver --nats=URLS --secret-file=FILE --game=GAME:PLAYERS:KEYS ...\n");
        return 2;
    }

    if (!o.screens.empty())
        for (Game& g : games)
            for (int seat = 0; seat <= g.players; ++seat) {
                g.views.push_back(new FrameView());
                frame_view_blank(*g.views.back());
            }

    NatsSession session;
    NatsConnectOptions connect;
    connect.keep_trying = true;
    connect.name = "seat_driver";
    std::string why;
    if (nats_open_lobby(&session, o.nats, o.secret_file, connect, &why) != nats_opened) {
        std::fprintf(stderr, "seat_driver: %s\n", why.c_str());
        return 2;
    }
    natsSubscription* sub = nullptr;
    if (natsConnection_SubscribeSync(&sub, session.conn, "rediz.*.*.screen") != NATS_OK) {
        std::fprintf(stderr, "seat_driver: cannot subscribe\n");
        return 2;
    }
    natsSubscription_SetPendingLimits(sub, -1, -1);

    std::vector<double> latencies;
    long received = 0, sent = 0;
    const double start = now_ms(), end = start + o.seconds * 1e3;
    // Players do not all come at one instant: with --ramp the games join one after another.
    for (size_t i = 0; i < games.size(); ++i)
        games[i].joins = o.ramp * 1e3 * static_cast<double>(i) / static_cast<double>(games.size());
    double next_hello = start;
    int unfinished = static_cast<int>(games.size());

    // Waits at a pause point until the test says go; returns the pid to kill with the key (0 none).
    auto pause_here = [&](long index) -> pid_t {
        std::string paused = o.control + "/paused", go = o.control + "/go";
        FILE* f = std::fopen((paused + ".new").c_str(), "w");
        if (f == nullptr) return 0;
        std::fprintf(f, "%ld\n", index);
        std::fclose(f);
        std::rename((paused + ".new").c_str(), paused.c_str());
        double next = now_ms();
        struct stat st;
        while (stat(go.c_str(), &st) != 0 && now_ms() < end) {
            if (now_ms() >= next) {
                say_hellos(session.conn, games, now_ms() - start);
                next = now_ms() + 5000;
            }
            usleep(20 * 1000);
        }
        long pid = 0;
        if (FILE* g = std::fopen(go.c_str(), "r")) {
            if (std::fscanf(g, "kill %ld", &pid) != 1) pid = 0;
            std::fclose(g);
        }
        std::remove(go.c_str());
        std::remove(paused.c_str());
        return static_cast<pid_t>(pid);
    };

    auto send_key = [&](Game& g, int seat, long at) {
        pid_t victim = 0;
        if (!o.control.empty() && g.sent_at != at &&
            std::find(o.pause_at.begin(), o.pause_at.end(), at - g.base) != o.pause_at.end())
            victim = pause_here(at - g.base);
        online::KeyMessage key;
        key.at = static_cast<uint64_t>(at);
        key.code = g.keys[static_cast<size_t>(at - g.base)];
        publish(session.conn, online::seat_subject(g.id, seat, "key"), online::format_key_message(key));
        ++sent;
        if (o.verbose)
            std::fprintf(stderr, "%.1f key %s.%d at %ld code %d\n", now_ms() - start, g.id.c_str(), seat, at,
                         key.code);
        if (victim > 0) {
            natsConnection_FlushTimeout(session.conn, 1000);
            kill(victim, SIGKILL);
        }
        if (g.sent_at != at) {
            g.sent_time = now_ms();
            g.measured = false;
        }
        g.resent_time = now_ms();
        g.sent_at = at;
        g.sent_seat = seat;
    };

    while (now_ms() < end && (unfinished > 0 || !o.until_done)) {
        double t = now_ms();
        if (t >= next_hello) {
            say_hellos(session.conn, games, now_ms() - start);
            // A game process that was just woken serves a seat once it hears its hello: until
            // every game has shown something, the hellos come often.
            bool all_shown = true;
            for (const Game& g : games)
                if (g.seats[1].messages == 0 && g.joins <= t - start + 250) all_shown = false;
            next_hello = t + (all_shown ? 5000 : 250);
        }
        double wait = std::min(next_hello, end) - t;
        for (Game& g : games) {
            if (g.due_at >= 0) wait = std::min(wait, g.due_time - t);
            if (!g.measured) wait = std::min(wait, g.resent_time + 1000 - t);
        }
        natsMsg* msg = nullptr;
        natsStatus s = natsSubscription_NextMsg(&msg, sub, static_cast<int64_t>(std::max(1.0, wait)));
        t = now_ms();
        if (s == NATS_OK) {
            const char* subject = natsMsg_GetSubject(msg);
            const unsigned char* data = reinterpret_cast<const unsigned char*>(natsMsg_GetData(msg));
            int len = natsMsg_GetDataLength(msg);
            ++received;
            // rediz.GAME.SEAT.screen
            char id[32] = {0};
            int seat = 0;
            if (std::sscanf(subject, "rediz.%31[^.].%d.screen", id, &seat) == 2 && seat >= 1 && seat <= 8 &&
                len >= HEADER_BYTES && std::memcmp(data, "RZF\1", 4) == 0) {
                for (Game& g : games) {
                    if (g.id != id || seat > g.players) continue;
                    Seat& st = g.seats[seat];
                    uint32_t frame = u32_at(data + 4);
                    long at = static_cast<long>(u32_at(data + 8));
                    int flags = data[13];
                    if (o.verbose)
                        std::fprintf(stderr, "%.1f frame %s.%d #%u at %ld awaited %d flags %d bytes %d\n",
                                     t - start, id, seat, frame, at, data[12], flags, len);
                    st.frame = frame;
                    if (!g.views.empty())
                        frame_decode(data, len, *g.views[static_cast<size_t>(seat)], nullptr, nullptr);
                    ++st.messages;
                    st.bytes += len;
                    if (flags & FLAG_WHOLE) {
                        ++st.whole_messages;
                        st.whole_bytes += len;
                    } else {
                        st.largest_change = std::max<long>(st.largest_change, len);
                    }
                    if (!g.measured && at > g.sent_at) {
                        if (t - start >= o.warmup * 1e3) latencies.push_back(t - g.sent_time);
                        g.measured = true;
                    }
                    if (g.base >= 0) g.taken = std::max(g.taken, at - g.base);
                    if ((flags & FLAG_YOUR_TURN) && !(flags & FLAG_MORE) && !g.done) {
                        if (g.base < 0) g.base = at;
                        long index = at - g.base;
                        if (index >= static_cast<long>(g.keys.size())) {
                            g.done = true;
                            --unfinished;
                        } else if (index >= 0 && !(g.sent_at == at && g.sent_seat == seat) &&
                                   !(g.due_at == at && g.due_seat == seat)) {
                            g.due_at = at;
                            g.due_seat = seat;
                            g.due_time = t + o.think_ms;
                        }
                    }
                }
            }
            natsMsg_Destroy(msg);
        }
        for (Game& g : games) {
            if (g.due_at >= 0 && t >= g.due_time) {
                send_key(g, g.due_seat, g.due_at);
                g.due_at = -1;
            } else if (g.due_at < 0 && !g.done && g.sent_at >= 0 && !g.measured && t - g.resent_time >= 1000) {
                // Nothing came back: the key goes again (the same key at the same log length
                // is taken once). The hello that follows wakes a game process that stopped.
                send_key(g, g.sent_seat, g.sent_at);
                next_hello = t;
            }
        }
    }
    double elapsed = (now_ms() - start) / 1e3;

    if (!o.latencies.empty()) {
        FILE* f = std::fopen(o.latencies.c_str(), "w");
        if (f) {
            for (double l : latencies) std::fprintf(f, "%.3f\n", l);
            std::fclose(f);
        }
    }
    long messages = 0, bytes = 0, whole = 0, whole_bytes = 0, largest = 0, taken = 0;
    for (const Game& g : games) {
        taken += g.taken;
        for (int seat = 1; seat <= g.players; ++seat) {
            messages += g.seats[seat].messages;
            bytes += g.seats[seat].bytes;
            whole += g.seats[seat].whole_messages;
            whole_bytes += g.seats[seat].whole_bytes;
            largest = std::max(largest, g.seats[seat].largest_change);
        }
    }
    char report[1024];
    long changes = messages - whole;
    std::snprintf(report, sizeof report,
                  "games %zu finished %zu seconds %.1f\n"
                  "keys_taken %ld keys_sent %ld\n"
                  "latency_ms samples %zu p50 %.2f p99 %.2f max %.2f\n"
                  "frames %ld bytes %ld\n"
                  "change_frames %ld mean_bytes %.1f largest %ld\n"
                  "whole_frames %ld mean_bytes %.1f\n"
                  "driver_msgs_per_s in %.1f out %.1f\n",
                  games.size(), games.size() - static_cast<size_t>(unfinished), elapsed, taken, sent,
                  latencies.size(), percentile(latencies, 0.5), percentile(latencies, 0.99),
                  percentile(latencies, 1.0), messages, bytes, changes,
                  changes > 0 ? static_cast<double>(bytes - whole_bytes) / static_cast<double>(changes) : 0.0,
                  largest, whole, whole > 0 ? static_cast<double>(whole_bytes) / static_cast<double>(whole) : 0.0,
                  static_cast<double>(received) / elapsed, static_cast<double>(sent) / elapsed);
    std::fputs(report, stdout);
    if (!o.report.empty()) {
        FILE* f = std::fopen(o.report.c_str(), "w");
        if (f) {
            std::fputs(report, f);
            std::fclose(f);
        }
    }
    for (const Game& g : games) {
        for (int seat = 1; seat < static_cast<int>(g.views.size()); ++seat) {
            const FrameView& view = *g.views[static_cast<size_t>(seat)];
            screen.rows = view.rows;
            std::memcpy(screen.cells, view.cells, sizeof screen.cells);
            std::string path = o.screens + "/" + g.id + "." + std::to_string(seat) + ".txt";
            if (FILE* f = std::fopen(path.c_str(), "w")) {
                char line[SCREEN_COLS * 4 + 1];
                for (int row = 0; row < screen.rows; ++row) {
                    screen_row_utf8(row, line, sizeof line);
                    std::fputs(line, f);
                    std::fputc('\n', f);
                }
                std::fclose(f);
            }
        }
        for (FrameView* view : g.views) delete view;
    }
    natsSubscription_Destroy(sub);
    nats_close(&session);
    nats_library_close();
    return unfinished == 0 || !o.until_done ? 0 : 1;
}
