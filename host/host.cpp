// The common host layer: options, choosing the host, the record file and the way out. Every
// other operation is the chosen host's own.
#include "host/host.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "files/plain_output.h"
#include "files/program_hooks.h"
#include "files/safe_read.h"
#include "host/help_page.h"
#include "host/history_overlay.h"
#include "host/host_internal.h"
#include "host/land_view.h"
#include "host/key_script.h"
#include "frame/named_keys.h"
#include "frame/screen.h"
#include "frame/sit_in_keys.h"
#include "text/text.h"
#include "generated/rediz_config.h"

namespace {

const HostBackend* backend = nullptr;
PlainOutput record_output;
FILE* record_file = nullptr;  // record_output's, while it is open
uint16_t record_pending_lead = 0;  // a lead byte waits so the character is written whole
bool record_seed_named = false;    // the record's first line names the seed once it is known
long long fixed_seed = -1;         // --seed, or -1
bool exiting = false;

// The record put in its place (a file replaced takes the new one only now).
void close_record() {
    if (!record_file) return;
    record_file = nullptr;
    if (!close_plain_output(&record_output)) std::fputs("cannot write the record file\n", stderr);
}

// Writes the seed line at most once, so the first caller to know a seed decides it and later calls
// do nothing. The leading '#' makes the line a comment to parse_key_script, so a record can be
// replayed as it stands.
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
    if (ch == 13 || is_sit_in_key(key)) std::fputc('\n', record_file);  // one answer a line reads better
    std::fflush(record_file);
}

const char* usage_text = "";

struct HostRow {
    HostKind kind;
    const char* name;
    bool (*probe)();
    bool (*open)(const HostOptions& options);
    const char* refusal;
};
// The table takes separate macros for its first and later rows, but an initializer list needs no
// such difference, so HOST_ROW serves for both.
#define HOST_ROW(kind, name, probe, open, refusal) {HOST_##kind, name, probe, open, refusal},
const HostRow hosts[] = {HOST_TABLE(HOST_ROW, HOST_ROW)};
#undef HOST_ROW

}  // namespace

// A variable that is set but empty counts as no display.
bool host_display_named() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

// Both input and output must be terminals; redirecting either one makes the automatic choice pass
// over the terminal host.
bool host_on_terminal() { return isatty(0) && isatty(1); }

bool host_always() { return true; }
bool host_never() { return false; }

void host_print_usage_line(const char* program) {
    std::fprintf(stderr, "usage: %s [--host=" HOST_NAMES "] [--seed=N] [options] [file]\n"
                         "try '%s --help'\n", program, program);
}

#ifndef __EMSCRIPTEN__
namespace {

// The language of the player's session, as the C library would take it for messages: the
// first of LC_ALL, LC_MESSAGES and LANG that is set. "ja_JP.UTF-8" is Japanese and "en_GB"
// English; C and POSIX keep Japanese, the programs' own; a language the programs do not have
// gets the one data/text/languages names for the others (English, which more of their speakers
// read than Japanese). REDIZ_LANG and --lang come after.
void take_session_language() {
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            value = v;
            break;
        }
    }
    if (!value) return;
    char code[8];
    size_t n = 0;
    while (n + 1 < sizeof code && value[n] >= 'a' && value[n] <= 'z') {
        code[n] = value[n];
        ++n;
    }
    code[n] = 0;
    if (n == 0 || std::strcmp(value, "POSIX") == 0) return;  // C, C.UTF-8, POSIX
    if (!set_text_language(code)) text_language = LANGUAGE_FOR_OTHERS;
}

}  // namespace
#endif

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
#ifndef __EMSCRIPTEN__
    // The page chooses the language itself (its words and its storage are the language's) and
    // tells the program; the LANG the browser's runtime makes up must not choose another.
    take_session_language();
#endif
    // The environment's language, which --lang overrides; one the programs do not have is
    // said and left for the default.
    const char* env_lang = std::getenv("REDIZ_LANG");
    if (env_lang && *env_lang && !set_text_language(env_lang)) {
        std::fprintf(stderr, "%s: REDIZ_LANG=%s is not a language of the programs (", program, env_lang);
        for (int l = 0; l < LANGUAGE_COUNT; ++l) std::fprintf(stderr, "%s%s", l ? ", " : "", language_codes[l]);
        std::fprintf(stderr, ")\n");
    }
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
        } else if (std::strcmp(a, "--version") == 0) {
            const char* slash = std::strrchr(program, '/');
            std::printf("%s %s\n", slash ? slash + 1 : program, REDIZ_VERSION);
            std::exit(0);
        } else if ((v = value_of(a, "--host"))) {
            ok = false;
            for (const HostRow& h : hosts)
                if (std::strcmp(v, h.name) == 0) {
                    out->kind = h.kind;
                    ok = true;
                }
        } else if ((v = value_of(a, "--lang"))) {
            ok = set_text_language(v);
        } else if ((v = value_of(a, "--seed"))) {
            char* end = nullptr;
            long long x = std::strtoll(v, &end, 10);
            ok = *v && !*end && x >= 0 && x <= 0xFFFFFFFFLL;
            if (ok) out->seed = x;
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
        } else if ((v = value_of(a, "--data"))) {
            out->data_dir = v;
        } else if ((v = value_of(a, "--online"))) {
            out->online_game = v;
        } else if ((v = value_of(a, "--nats"))) {
            out->nats_urls = v;
        } else if ((v = value_of(a, "--net-idle"))) {
            ok = number(v, 1, 86400, &out->net_idle_seconds);
        } else if ((v = value_of(a, "--tick-ms"))) {
            ok = number(v, 0, 1000, &out->net_tick_ms);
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
    // A developer's build shows what the catalogue has not translated yet in Japanese, and
    // says so once, so that nobody takes it for a finished translation.
    if (untranslated_texts[text_language] > 0)
        std::fprintf(stderr, "%s: %d %s not translated into %s yet and show%s in %s\n", program,
                     untranslated_texts[text_language], untranslated_texts[text_language] == 1 ? "text is" : "texts are",
                     language_codes[text_language], untranslated_texts[text_language] == 1 ? "s" : "",
                     language_codes[SOURCE_LANGUAGE]);
    return i;
}

void host_open(const HostOptions& options) {
    screen_reset(options.rows);
    fixed_seed = options.seed;
    if (options.record_path) {
        int error = 0;
        int16_t kind = open_plain_output(options.record_path, false, &record_output, &error);
        if (kind != READ_OK) {
            if (*output_refusal_name(kind))
                std::fprintf(stderr, "cannot write the record file '%s': it is %s\n", options.record_path,
                             output_refusal_name(kind));
            else
                std::fprintf(stderr, "cannot write the record file '%s' (%s)\n", options.record_path,
                             std::strerror(error));
            std::exit(2);
        }
        record_file = record_output.file;
        // A program that ends without host_exit (a refused key script) still leaves its record.
        std::atexit(close_record);
        // Without --seed the byte is known only when the game takes it (host_seed).
        if (options.seed >= 0) name_record_seed(static_cast<unsigned>(options.seed));
    }
    if (options.kind == HOST_AUTO) {
        for (const HostRow& h : hosts)
            if (h.probe() && h.open(options)) return;
    }
    for (const HostRow& h : hosts)
        if (h.kind == options.kind) {
            if (h.open(options)) return;
            std::fputs(h.refusal, stderr);
            std::exit(2);
        }
    std::fputs("no host could be opened here\n", stderr);
    std::exit(2);
}

// Keeps the pointer, not a copy, so the table must outlive every later host call.
void host_register_backend(const HostBackend* b) { backend = b; }

bool host_backend_is(const HostBackend* b) { return backend == b; }

bool host_plane_seen() { return !headless_host_running() || headless_plane_wanted(); }
bool host_screen_seen() { return !headless_host_running() || headless_screen_wanted(); }

void host_request_quit() { host_exit(0); }

void host_present() { backend->present(); }

// Before a host has opened there is no clock yet: the count stands at zero.
uint32_t host_ticks() { return backend ? backend->ticks() : 0; }

void host_fix_seed(long long seed) { fixed_seed = seed; }

uint32_t host_seed() {
    uint32_t seed = static_cast<uint32_t>(fixed_seed >= 0 ? fixed_seed : host_ticks() & 0xFF);
    name_record_seed(seed);
    return seed;
}

namespace {

// The views every host keeps for itself (the history, the land, the help) take their keys.
bool host_view_claims(uint16_t key) {
    return history_overlay_claims(key, backend->take_key) || land_view_claims(key, backend->take_key) ||
           help_page_claims(key, backend->take_key);
}

bool answered_for_seat() { return hooks.sit_in_answered && hooks.sit_in_answered(); }

// A sit-in taken from the keys: recorded in its place, then given to the game.
void take_sit_in(uint16_t key) {
    record_key(key);
    if (hooks.sit_in_given) hooks.sit_in_given(sit_in_kind(key), sit_in_seat(key));
}

}  // namespace

uint16_t host_take_key() {
    if (hooks.taking_key) hooks.taking_key();
    for (;;) {
        if (answered_for_seat()) return key_code("esc");
        uint16_t key = backend->take_key();
        while (host_view_claims(key)) key = backend->take_key();
        if (!is_sit_in_key(key)) {
            record_key(key);
            return key;
        }
        take_sit_in(key);
    }
}

uint16_t host_peek_key() {
    uint16_t key = backend->peek_key();
    // A sit-in ahead is taken now, so that a look at what is typed never finds it.
    while (is_sit_in_key(key)) {
        take_sit_in(backend->take_key());
        key = backend->peek_key();
    }
    return answered_for_seat() ? 0 : key;
}

uint16_t host_poll_key() {
    if (!backend->peek_key()) return 0;
    uint16_t key = backend->take_key();
    if (host_view_claims(key)) return 0;
    record_key(key);
    return key;
}
void host_flush_keys() { backend->flush_keys(); }
void host_wait_ticks(int n) {
    if (hooks.waiting) hooks.waiting(n);
    backend->wait_ticks(n);
}

void host_wait_for_any_key() {
    if (hooks.taking_key) hooks.taking_key();
    for (;;) {
        if (answered_for_seat()) return;
        uint16_t key = backend->take_key();
        while (host_view_claims(key)) key = backend->take_key();
        if (!is_sit_in_key(key)) return;
        take_sit_in(key);
    }
}
void host_beep(int divisor, int ticks) { backend->beep(divisor, ticks); }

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
        close_record();
    }
    if (backend) backend->close(status);
    std::fflush(stdout);
    if (hooks.host_exit) {  // the program goes on after the game: the next host_exit is a new one
        exiting = false;
        hooks.host_exit(status);
    }
    std::exit(status);
}
