#include "host/seat_client.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "host/seat_screen.h"

namespace {

const char* join_link = nullptr;
int pause_percent = 100;
bool sound = true;
int idle_seconds = 15;

constexpr int HELLO_MS = 5000;         // the seat is online while its hellos come
constexpr int KEY_AGAIN_MS = 2000;     // a key the game did not move on from goes again
constexpr int ASK_WHOLE_MS = 500;      // at most so often "hello 0" after a gap
constexpr int MESSAGE_CAP = 1 << 20;   // the NATS server's own limit of a message

int64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

int join_option(const char* arg) {
    if (std::strncmp(arg, "--join=", 7) == 0) {
        if (!arg[7]) return -1;
        join_link = arg + 7;
        return 1;
    }
    if (std::strncmp(arg, "--speed=", 8) == 0) {
        const char* v = arg + 8;
        if (std::strcmp(v, "fast") == 0) pause_percent = 50;
        else if (std::strcmp(v, "normal") == 0) pause_percent = 100;
        else if (std::strcmp(v, "slow") == 0) pause_percent = 200;
        else return -1;
        return 1;
    }
    if (std::strncmp(arg, "--sound=", 8) == 0) {
        if (std::strcmp(arg + 8, "on") == 0) sound = true;
        else if (std::strcmp(arg + 8, "off") == 0) sound = false;
        else return -1;
        return 1;
    }
    if (std::strncmp(arg, "--idle=", 7) == 0) {
        char* end = nullptr;
        long s = std::strtol(arg + 7, &end, 10);
        if (!arg[7] || *end || s < 1 || s > 86400) return -1;
        idle_seconds = static_cast<int>(s);
        return 1;
    }
    return 0;
}

bool join_wanted() { return join_link != nullptr; }

void join_run(const char* program, HostOptions options) {
    SeatTransport way{};
    int seat = 0, status = 1;
    if (!seat_transport_open(join_link, &way, &seat, &status)) {
        std::fprintf(stderr, "%s: cannot join the game\n", program);
        std::exit(status);
    }
    const bool headless = options.kind == HOST_HEADLESS;
    host_open(options);
    SeatOptions seat_options;
    seat_options.seat = seat;
    seat_options.pause_percent = pause_percent;
    seat_options.sound = sound;
    seat_screen_start(seat_options);

    static uint8_t buf[MESSAGE_CAP];
    way.send_hello(0);
    int64_t hello_at = now_ms(), heard_at = hello_at, asked_whole_at = -ASK_WHOLE_MS;
    uint16_t key_in_flight = 0;
    int64_t key_sent_ms = 0;
    for (;;) {
        int64_t now = now_ms();
        // Until a first screen comes, the hello is said often: the first one may have woken a
        // game process that was not yet listening.
        if (now - hello_at >= (seat_screen_frame() == 0 ? ASK_WHOLE_MS : HELLO_MS)) {
            way.send_hello(seat_screen_frame());
            hello_at = now;
        }
        // Every message that waits, then the keys.
        int timeout = seat_screen_key_wanted() ? 5 : way.idle_wait_ms;
        for (;;) {
            int n = way.next_message(buf, sizeof buf, timeout);
            if (n < 0) {
                way.close();
                host_exit(1);
            }
            if (n == 0) break;
            timeout = 0;
            heard_at = now_ms();
            if (seat_screen_take(buf, n) == SEAT_ASK_WHOLE && heard_at - asked_whole_at >= ASK_WHOLE_MS) {
                way.send_hello(0);
                asked_whole_at = heard_at;
            }
        }
        now = now_ms();
        if (headless) {
            if (seat_screen_key_wanted()) {
                // The script's keys are this seat's answers alone; used up, the seat leaves.
                if (host_peek_key() == 0) break;
                uint16_t key = host_poll_key();
                if (key) {
                    way.send_key(seat_screen_at(), key);
                    seat_screen_key_sent();
                    key_in_flight = key;
                    key_sent_ms = now;
                }
            }
            if (now - heard_at >= static_cast<int64_t>(idle_seconds) * 1000) break;
        } else if (seat_screen_key_wanted()) {
            uint16_t key = host_poll_key();
            if (key) {
                way.send_key(seat_screen_at(), key);
                seat_screen_key_sent();
                key_in_flight = key;
                key_sent_ms = now;
            }
        } else if (!seat_screen_your_turn()) {
            // Keys typed while another seat is awaited are not this seat's to send: dropped,
            // but F1 and F2 open their views on what this seat was shown. (Keys typed while
            // this seat's key is on its way wait for the next question.)
            host_poll_key();
        } else {
            host_present();
        }
        if (seat_screen_your_turn() && !seat_screen_key_wanted() && now - key_sent_ms >= KEY_AGAIN_MS) {
            // No answer to it yet: the key, or the game's answer, may have been lost on the way.
            // The game takes a key once for its question, so sending it again is harmless.
            way.send_key(seat_screen_at(), key_in_flight);
            key_sent_ms = now;
        }
    }
    way.close();
    host_exit(0);
}
