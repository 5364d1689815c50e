// A host carries the console onto a real machine: a window, a terminal, or headless for tests.
// The console (ui/) calls only what is declared here; the game never knows which host runs.
#pragma once
#include <cstdint>

#include "files/program_hooks.h"  // the hooks host_exit and the key taking call
#include "host/host_table.h"
#include "text/text.h"  // the languages, for the usage text

#define HOST_KIND(kind, ...) HOST_##kind,
enum HostKind { HOST_AUTO = 0, HOST_TABLE(HOST_KIND, HOST_KIND) };
#undef HOST_KIND

struct HostOptions {
    HostKind kind = HOST_AUTO;
    // The random sequence: 0-255 the low byte of the tick counter at start, as at one
    // keyboard; up to 4294967295 an online game's seed, drawn by its server; -1 = the real
    // count decides.
    long long seed = -1;
    int rows = 25;
    const char* record_path = nullptr;
    const char* keys_path = nullptr;
    const char* dump_path = "-";
    bool dump_given = false;  // --dump was on the command line
    const char* trace_path = nullptr;
    const char* plane_path = nullptr;
    const char* beeps_path = nullptr;
    const char* data_dir = nullptr;  // --data: the shipped data to fill the game folder from
    // The net host's: the game (--online), the NATS servers (--nats), the seconds without a
    // seat's hello after which it stops (--net-idle), the milliseconds of a tick in its live
    // waits (--tick-ms; -1 the clock's own).
    const char* online_game = nullptr;
    const char* nats_urls = nullptr;
    int net_idle_seconds = 60;
    int net_tick_ms = -1;
};

// The hosts' options in the programs' --help texts (string pieces to concatenate).
#define HOST_NAME_FIRST(kind, name, ...) name
#define HOST_NAME_NEXT(kind, name, ...) "|" name
#define HOST_NAMES HOST_TABLE(HOST_NAME_FIRST, HOST_NAME_NEXT)  // "window|tty|headless"
#define HOST_CHOICE_USAGE                                                                \
    "  --host=" HOST_NAMES HOST_CHOICE_HELP                                               \
    "  --lang=" LANGUAGE_CODES_USAGE LANGUAGE_CODES_PAD                                     \
    "the language of the screens (default $REDIZ_LANG, else the\n"                          \
    "                              session's: LC_ALL, LC_MESSAGES, LANG; "                    \
    SOURCE_LANGUAGE_CODE " for C or POSIX)\n"
#define HOST_RECORD_ROWS_USAGE                                                  \
    "  --record=FILE               write every key taken, as a key script\n" \
    "  --rows=N                    25-60 text rows (default 25)\n"              \
    "  --data=DIR                  fill the game folder from the shipped data in DIR, then\n" \
    "                              run there (an installed program does so from its share\n" \
    "                              folder when no file is given)\n"
#ifdef __EMSCRIPTEN__
#define HOST_NET_USAGE ""
#else
#define HOST_NET_USAGE                                                                               \
    "net host (the game process of an online game, started by rediz_server):\n"                      \
    "  --online=GAME               the game: its key log is replayed, then its seats play\n"         \
    "  --nats=URL[,URL...]         the NATS servers (default nats://127.0.0.1:4222); the password\n" \
    "                              is read from the file REDIZ_NATS_SECRET_FILE names\n"             \
    "  --net-idle=SECONDS          stops when no seat has said hello for SECONDS (default 60)\n"     \
    "  --tick-ms=N                 a tick of its waits lasts N ms (default the clock's, 55)\n"
#endif
#define HOST_HEADLESS_USAGE                                                                        \
    "headless host:\n"                                                                              \
    "  --keys=FILE                 the key script ('-' for standard input)\n"                       \
    "  --dump=FILE                 the final text screen ('-', the default, for standard output)\n" \
    "  --trace=FILE                the screen at every key taken and every pause\n"                 \
    "  --plane=FILE                the final graphics plane as a PBM picture\n"                     \
    "  --beeps=FILE                a line for every speaker signal\n"                               \
    "  --help                      this text\n"                                                 \
    "  --version                   the program's version\n"
// The keys every host takes for itself, and the window's own, for a program's "keys:" part of
// its help.
#define HOST_HISTORY_KEY_USAGE                                                                        \
    "  F1                          the messages that left the screen: Up/Down/PgUp/PgDn scroll,\n" \
    "                              F1 or ESC closes\n"
#define HOST_HELP_KEY_USAGE                                                                         \
    "  F4                          help for the question on screen: what its choices do and cost,\n" \
    "                              and its keys; F4 or ESC closes\n"
#define HOST_WINDOW_KEYS_USAGE                                                                    \
    "  F12                         window: a screenshot, screenshot-001.bmp, -002, ... in the\n" \
    "                              current folder (the game folder when started by rediz.sh)\n"  \
    "  Alt+Enter                   window: full screen and back\n"                                \
    "  F3                          window: the message strip under the screen hidden and shown\n"
#define HOST_LAND_KEY_USAGE                                                                        \
    "  F2                          the land: every country's clan and the list of clans;\n"       \
    "                              F2 or ESC closes\n"

// A program's own options beyond the hosts' ones: return 1 when taken, 0 when unknown,
// -1 when taken but its value is wrong (an error with usage, status 2).
using ExtraOptionFn = int (*)(const char* arg);

// Parses the options that come before the optional file argument. On success returns the
// index of the first non-option argument (argc when none). Prints the usage and exits 0 on
// --help; prints a usage line and exits 2 on an unknown or malformed option.
int parse_host_options(int argc, char** argv, HostOptions* out, const char* usage,
                       ExtraOptionFn extra = nullptr);

// Opens the chosen host. A headless key script that does not parse is refused here with its
// line number (status 2). Returns normally only when the host is ready.
void host_open(const HostOptions& options);

// The operations the console builds on.
uint16_t host_take_key();        // waits for a key (scan * 256 + char)
uint16_t host_peek_key();        // the next waiting key, or 0
// Takes the waiting key, if any, without waiting: 0 when none waits, or when it was F1's, F2's
// or F4's and its view was shown (a program that must not block: an online game's seat).
uint16_t host_poll_key();
void host_flush_keys();          // discards keys typed ahead
void host_wait_ticks(int n);     // pauses until the tick counter has changed n times
// Pauses until the player presses a key, which the program never sees (nor the record file):
// a message that waits to be read. F1 and F2 open their views meanwhile.
void host_wait_for_any_key();
uint32_t host_ticks();           // the tick counter, 18.2 Hz
// What the game seeds its random draws with: the --seed value when one was given (however
// long the host took to open), otherwise the low byte of the tick counter now. The record
// file names the value returned, so that a replay with that seed draws the same numbers.
uint32_t host_seed();
void host_beep(int divisor, int ticks);  // a square wave of 1193182 / divisor Hz for ticks
void host_present();             // shows the screen if it changed
[[noreturn]] void host_exit(int status);
// hooks.host_exit, hooks.taking_key and hooks.waiting (files/program_hooks.h) let a program
// that runs the game many times in one process end a game without ending the process.

// Every host fills this table; the common layer (host.cpp) adds the record file and the way
// out, which are alike for every host. The real-time hosts build theirs on host/realtime.h.
struct HostBackend {
    uint16_t (*take_key)();           // waits for a key
    uint16_t (*peek_key)();           // the next waiting key, or 0
    void (*flush_keys)();             // discards keys typed ahead
    void (*wait_ticks)(int n);        // pauses for n ticks
    uint32_t (*ticks)();              // the tick counter, 18.2 Hz
    void (*beep)(int divisor, int ticks);
    void (*present)();                // shows the screen if it changed
    void (*close)(int status);        // gives the machine back (the headless host writes its files)
};

void host_register_backend(const HostBackend* backend);
bool host_backend_is(const HostBackend* backend);  // that table is the one registered
void host_request_quit();  // window closed or terminal hung up

// The hosts' probes and open functions, as the rows of host_table.h name them.
#define HOST_DECLARE(kind, name, probe, open, ...) bool probe(); bool open(const HostOptions& options);
HOST_TABLE(HOST_DECLARE, HOST_DECLARE)
#undef HOST_DECLARE
// For tests that drive the console in-process: a headless host whose keys come from a
// script given as text (hosts' key-script notation). Returns 0 when the script does not parse.
int headless_host_open_script(const char* script, int rows = 25, int seed = 0);
// The headless host's trace gets the screen as it stands and the line `what` (other hosts and
// a run without --trace: nothing): for a program that shows screens it takes no key at (an
// online game's seat shows every change it is sent).
void host_trace_screen(const char* what);
// Whether the headless host is the one running (opened by host_open or for a test), whether
// it will write a picture of the plane (--plane) at the end, and whether it will show the
// screen at all (a dump, a trace or that picture).
bool headless_host_running();
bool headless_plane_wanted();
bool headless_screen_wanted();
// Whether anyone will see the opened host's plane, and its screen at all: a window, a
// terminal and the page show both as they change; the headless host only what its files ask.
bool host_plane_seen();
bool host_screen_seen();
