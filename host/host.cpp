// The common host layer: options, choosing the host, the key queue of the real-time hosts,
// the tick counter, the record file and the way out.
#include "host/host.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/host_internal.h"
#include "host/key_script.h"
#include "frame/screen.h"

namespace {

const HostBackend* backend = nullptr;
const HeadlessHooks* headless = nullptr;
FILE* record_file = nullptr;
uint16_t record_pending_lead = 0;  // a lead byte waits so the character is written whole
bool record_seed_named = false;    // the record's first line names the seed once it is known
int fixed_seed = -1;               // --seed, or -1
bool exiting = false;

// Real-time key queue.
constexpr int QUEUE_SIZE = 256;
uint16_t queue[QUEUE_SIZE];
int queue_head = 0, queue_count = 0;

// Real-time ticks: 18.2 a second from a monotonic clock, offset so that the count starts at
// the chosen seed byte or at the time of day, as the machine's own counter would.
constexpr double TICKS_PER_SECOND = 1193182.0 / 65536.0;
double clock_start = 0;  // seconds on the monotonic clock when the host opened

double monotonic_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}
uint32_t tick_base = 0;

void name_record_seed(unsigned seed) {
    if (!record_file || record_seed_named) return;
    std::fprintf(record_file, "# seed %u\n", seed);
    std::fflush(record_file);
    record_seed_named = true;
}

void record_key(uint16_t key) {
    if (!record_file) return;
    // A program that never seeds (the editor) has its first key name the counter's byte.
    name_record_seed(host_ticks() & 0xFF);
    char buf[32];
    int used = 0;
    if (record_pending_lead) {
        key_notation(record_pending_lead, key, buf, sizeof buf, &used);
        std::fputs(buf, record_file);
        record_pending_lead = 0;
        if (used) {
            std::fflush(record_file);
            return;
        }
    }
    uint8_t ch = key & 0xFF;
    if ((key >> 8) == 0 && ch >= 0x81 && ((ch <= 0x9F) || (ch >= 0xE0 && ch <= 0xFC))) {
        record_pending_lead = key;
        return;
    }
    key_notation(key, 0, buf, sizeof buf, &used);
    std::fputs(buf, record_file);
    if (ch == 13) std::fputc('\n', record_file);  // one answer a line reads better
    std::fflush(record_file);
}

int64_t ms_until_tick(uint32_t target) {
    double when = clock_start + (target - tick_base) / TICKS_PER_SECOND;
    return static_cast<int64_t>((when - monotonic_seconds()) * 1000.0) + 1;
}

const char* usage_text = "";

}  // namespace

void host_print_usage_line(const char* program) {
    std::fprintf(stderr, "usage: %s [--host=window|tty|headless] [--seed=N] [options] [file]\n"
                         "try '%s --help'\n", program, program);
}

int parse_host_options(int argc, char** argv, HostOptions* out, const char* usage, ExtraOptionFn extra) {
    usage_text = usage;
    const char* program = argc > 0 ? argv[0] : "rediz";
    auto value_of = [](const char* arg, const char* name) -> const char* {
        size_t n = std::strlen(name);
        return std::strncmp(arg, name, n) == 0 && arg[n] == '=' ? arg + n + 1 : nullptr;
    };
    auto number = [](const char* s, int lo, int hi, int* v) {
        char* end = nullptr;
        long x = std::strtol(s, &end, 10);
        if (!*s || *end || x < lo || x > hi) return false;
        *v = static_cast<int>(x);
        return true;
    };
    int i = 1;
    for (; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0) {
            ++i;
            break;
        }
        if (std::strncmp(a, "--", 2) != 0) break;
        const char* v;
        bool ok = true;
        if (std::strcmp(a, "--help") == 0) {
            std::fputs(usage, stdout);
            std::exit(0);
        } else if ((v = value_of(a, "--host"))) {
            if (std::strcmp(v, "window") == 0) out->kind = HOST_WINDOW;
            else if (std::strcmp(v, "tty") == 0) out->kind = HOST_TTY;
            else if (std::strcmp(v, "headless") == 0) out->kind = HOST_HEADLESS;
            else ok = false;
        } else if ((v = value_of(a, "--seed"))) {
            ok = number(v, 0, 255, &out->seed);
        } else if ((v = value_of(a, "--rows"))) {
            ok = number(v, 25, 60, &out->rows);
        } else if ((v = value_of(a, "--record"))) {
            out->record_path = v;
        } else if ((v = value_of(a, "--keys"))) {
            out->keys_path = v;
        } else if ((v = value_of(a, "--dump"))) {
            out->dump_path = v;
            out->dump_given = true;
        } else if ((v = value_of(a, "--trace"))) {
            out->trace_path = v;
        } else if ((v = value_of(a, "--plane"))) {
            out->plane_path = v;
        } else if ((v = value_of(a, "--beeps"))) {
            out->beeps_path = v;
        } else {
            int r = extra ? extra(a) : 0;
            if (r == 0) {
                std::fprintf(stderr, "%s: unknown option '%s'\n", program, a);
                host_print_usage_line(program);
                std::exit(2);
            }
            ok = r > 0;
        }
        if (!ok || (v && !*v)) {
            std::fprintf(stderr, "%s: bad value in '%s'\n", program, a);
            host_print_usage_line(program);
            std::exit(2);
        }
    }
    return i;
}

void host_open(const HostOptions& options) {
    screen_reset(options.rows);
    fixed_seed = options.seed;
    clock_start = monotonic_seconds();
    if (options.seed >= 0) {
        tick_base = static_cast<uint32_t>(options.seed);
    } else {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        tick_base = static_cast<uint32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * TICKS_PER_SECOND);
    }
    if (options.record_path) {
        record_file = std::fopen(options.record_path, "w");
        if (!record_file) {
            std::fprintf(stderr, "cannot write the record file '%s'\n", options.record_path);
            std::exit(2);
        }
        // Without --seed the byte is known only when the game takes it (host_seed_byte).
        if (options.seed >= 0) name_record_seed(static_cast<unsigned>(options.seed));
    }
    HostKind kind = options.kind;
    if (kind == HOST_AUTO) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (((display && *display) || (wayland && *wayland)) && window_host_open(options)) return;
        if (isatty(0) && isatty(1) && terminal_host_open(options)) return;
        kind = HOST_HEADLESS;
    }
    if (kind == HOST_WINDOW) {
        if (window_host_open(options)) return;
        std::fprintf(stderr, "no window can be opened here (no display?); try --host=tty\n");
        std::exit(2);
    }
    if (kind == HOST_TTY) {
        if (terminal_host_open(options)) return;
        std::fprintf(stderr, "no terminal to run in; try --host=headless\n");
        std::exit(2);
    }
    headless_host_open(options);
}

void host_register_backend(const HostBackend* b) { backend = b; }
void host_set_headless(const HeadlessHooks* hooks) { headless = hooks; }

void host_push_key(uint16_t key) {
    if (queue_count == QUEUE_SIZE) return;  // a full keyboard buffer drops keys, as a PC's did
    queue[(queue_head + queue_count) % QUEUE_SIZE] = key;
    ++queue_count;
}

void host_request_quit() { host_exit(0); }

void host_present() {
    if (backend && backend->present) backend->present();
}

uint32_t host_ticks() {
    if (headless) return headless->ticks();
    double seconds = monotonic_seconds() - clock_start;
    return tick_base + static_cast<uint32_t>(seconds * TICKS_PER_SECOND);
}

uint8_t host_seed_byte() {
    uint8_t seed = static_cast<uint8_t>(fixed_seed >= 0 ? fixed_seed : host_ticks() & 0xFF);
    name_record_seed(seed);
    return seed;
}

uint16_t host_take_key() {
    uint16_t key;
    if (headless) {
        key = headless->take_key();
    } else {
        host_present();
        while (queue_count == 0) {
            if (backend && backend->pump) backend->pump(-1);
            host_present();
        }
        key = queue[queue_head];
        queue_head = (queue_head + 1) % QUEUE_SIZE;
        --queue_count;
    }
    record_key(key);
    return key;
}

uint16_t host_peek_key() {
    if (headless) return headless->peek_key();
    host_present();
    if (backend && backend->pump) backend->pump(0);
    return queue_count ? queue[queue_head] : 0;
}

void host_flush_keys() {
    if (headless) return;  // nothing is typed ahead of a script
    if (backend && backend->pump) backend->pump(0);
    queue_count = 0;
}

void host_wait_ticks(int n) {
    if (headless) {
        headless->wait_ticks(n);
        return;
    }
    host_present();
    uint32_t target = host_ticks() + static_cast<uint32_t>(n);
    for (;;) {
        int64_t ms = ms_until_tick(target);
        if (ms <= 0 || static_cast<int32_t>(host_ticks() - target) >= 0) break;
        if (backend && backend->pump) backend->pump(static_cast<int>(ms));
        else poll(nullptr, 0, static_cast<int>(ms));
    }
}

void host_beep(int divisor, int ticks) {
    if (headless) {
        headless->beep(divisor, ticks);
        return;
    }
    if (backend && backend->tone) backend->tone(divisor);
    host_wait_ticks(ticks);
    if (backend && backend->tone) backend->tone(0);
}

void host_exit(int status) {
    if (exiting) std::_Exit(status);
    exiting = true;
    if (record_file) {
        name_record_seed(host_ticks() & 0xFF);
        if (record_pending_lead) {  // a lead byte whose trail never came stands alone
            char buf[32];
            int used = 0;
            key_notation(record_pending_lead, 0, buf, sizeof buf, &used);
            std::fputs(buf, record_file);
        }
        std::fputc('\n', record_file);
        std::fclose(record_file);
        record_file = nullptr;
    }
    if (backend && backend->close) backend->close(status);
    if (headless) headless->finish(status);
    std::fflush(stdout);
    std::exit(status);
}
