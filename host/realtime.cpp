/*
 * Turns a device's events into the blocking calls of a HostBackend. The device's pump pushes keys
 * into a ring buffer that take_key, peek_key and flush_keys read, and waits and beeps pass their
 * time inside pump until a tick is due. realtime_backend has to run first, since it sets the
 * device pointer and the clock base the others use.
 */
#include "host/realtime.h"

#include <ctime>

#include "frame/sjis.h"
#include "host/key_script.h"

namespace {

const RealtimeDevice* device = nullptr;

constexpr int QUEUE_SIZE = 256;
uint16_t queue[QUEUE_SIZE];
int queue_head = 0, queue_count = 0;

// 18.2 ticks a second from a monotonic clock, offset so that the count starts at the chosen
// byte or at the time of day.
constexpr double TICKS_PER_SECOND = 1193182.0 / 65536.0;
double clock_start = 0;  // seconds on the monotonic clock when the host opened
uint32_t tick_base = 0;

double monotonic_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

uint32_t ticks() {
    double seconds = monotonic_seconds() - clock_start;
    return tick_base + static_cast<uint32_t>(seconds * TICKS_PER_SECOND);
}

int64_t ms_until_tick(uint32_t target) {
    double when = clock_start + (target - tick_base) / TICKS_PER_SECOND;
    // The cast drops the fraction, so 1 is added lest the wait end just short of the tick: two
    // ticks are 109.85 ms, which gives 110.
    return static_cast<int64_t>((when - monotonic_seconds()) * 1000.0) + 1;
}

uint16_t take_key() {
    device->present();
    while (queue_count == 0) {
        device->pump(-1);
        device->present();
    }
    uint16_t key = queue[queue_head];
    queue_head = (queue_head + 1) % QUEUE_SIZE;
    --queue_count;
    return key;
}

uint16_t peek_key() {
    device->present();
    device->pump(0);
    return queue_count ? queue[queue_head] : 0;
}

void flush_keys() {
    // Pumping first brings events still pending at the device into the queue, so they are dropped
    // too.
    device->pump(0);
    queue_count = 0;
}

void wait_ticks(int n) {
    device->present();
    uint32_t target = ticks() + static_cast<uint32_t>(n);
    for (;;) {
        int64_t ms = ms_until_tick(target);
        // pump may return early when a key arrives, so the time left is measured anew on each
        // pass. The signed difference stays right when the tick count wraps past 2^32.
        if (ms <= 0 || static_cast<int32_t>(ticks() - target) >= 0) break;
        device->pump(static_cast<int>(ms));
    }
}

void beep(int divisor, int n) {
    device->tone(divisor);
    wait_ticks(n);
    device->tone(0);
}

void present() { device->present(); }

void close(int status) { device->close(status); }

const HostBackend backend = {take_key, peek_key, flush_keys, wait_ticks, ticks, beep, present, close};

}  // namespace

const HostBackend* realtime_backend(const RealtimeDevice* d, long long seed) {
    device = d;
    queue_head = queue_count = 0;
    clock_start = monotonic_seconds();
    if (seed >= 0) {
        tick_base = static_cast<uint32_t>(seed);
    } else {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // One o'clock at night is 3600 seconds, so the count starts at 65543.
        tick_base = static_cast<uint32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * TICKS_PER_SECOND);
    }
    return &backend;
}

void realtime_push_typed(uint32_t cp) {
    if (cp < 0x80) {
        if (cp >= 0x20 && cp != 0x7F) realtime_push_key(static_cast<uint16_t>(scan_code_for_char(static_cast<uint8_t>(cp)) << 8 | cp));
        return;
    }
    uint16_t code = unicode_to_sjis(cp);
    if (code == 0) return;
    if (code > 0xFF) {
        // Lead byte first: 0x82A0 goes in as 0x82, then 0xA0.
        realtime_push_key(static_cast<uint16_t>(code >> 8));
        realtime_push_key(static_cast<uint16_t>(code & 0xFF));
    } else {
        realtime_push_key(code);
    }
}

void realtime_push_key(uint16_t key) {
    if (queue_count == QUEUE_SIZE) return;
    queue[(queue_head + queue_count) % QUEUE_SIZE] = key;
    ++queue_count;
}
