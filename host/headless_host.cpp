// The headless host: keys from a script, virtual time, the screen written out as text.
// This is what the tests drive.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/plain_output.h"
#include "files/safe_read.h"
#include "host/host.h"
#include "host/key_script.h"
#include "frame/screen.h"
#include "frame/text_pixels.h"

namespace {

uint16_t* keys = nullptr;
int key_count = 0;
int key_pos = 0;
int empty_peeks = 0;
uint32_t virtual_ticks = 0;
PlainOutput trace_output, beeps_output;
FILE* trace_file = nullptr;  // trace_output's, while it is open
FILE* beeps_file = nullptr;  // beeps_output's, while it is open
std::string dump_path = "-";
std::string plane_path;

// Peeks that find nothing, in a row, before the program counts as polling an empty script.
constexpr int EMPTY_PEEK_LIMIT = 1000;

void write_screen(FILE* f) {
    char line[SCREEN_COLS * 4 + 1];
    for (int row = 0; row < screen.rows; ++row) {
        screen_row_utf8(row, line, sizeof line);
        std::fputs(line, f);
        std::fputc('\n', f);
    }
}

void trace_event(const char* what) {
    if (!trace_file) return;
    write_screen(trace_file);
    std::fputs(what, trace_file);
    std::fputc('\n', trace_file);
    std::fflush(trace_file);
}

// An output file of the options, or null after saying why it cannot be written.
FILE* open_output(const char* path, bool append, const char* what, PlainOutput* out) {
    int error = 0;
    int16_t kind = open_plain_output(path, append, out, &error);
    if (kind == READ_OK) return out->file;
    if (*output_refusal_name(kind))
        std::fprintf(stderr, "cannot write the %s file '%s': it is %s\n", what, path, output_refusal_name(kind));
    else
        std::fprintf(stderr, "cannot write the %s file '%s' (%s)\n", what, path, std::strerror(error));
    return nullptr;
}

void close_output(PlainOutput* out, FILE** file, const char* what) {
    if (!out->file) return;
    if (file) *file = nullptr;
    if (!close_plain_output(out)) std::fprintf(stderr, "cannot write the %s file\n", what);
}

void write_plane(const char* path) {
    PlainOutput out;
    FILE* f = open_output(path, false, "plane", &out);
    if (!f) return;
    const PlaneRows& plane = screen_plane();
    std::fprintf(f, "P1\n%d %d\n", PLANE_W, PLANE_H);
    for (int y = 0; y < PLANE_H; ++y) {
        for (int x = 0; x < PLANE_W; ++x) {
            std::fputc((plane[y][x / 8] >> (7 - x % 8)) & 1 ? '1' : '0', f);
            if (x % 70 == 69) std::fputc('\n', f);
        }
        std::fputc('\n', f);
    }
    close_output(&out, nullptr, "plane");
}

// The trace and the speaker log put in their place, however the program ends.
void close_streams() {
    close_output(&trace_output, &trace_file, "trace");
    close_output(&beeps_output, &beeps_file, "beeps");
}

void finish(int) {
    close_streams();
    if (dump_path == "-") {
        std::fflush(stdout);
        write_screen(stdout);
    } else if (!dump_path.empty()) {
        PlainOutput out;
        if (FILE* f = open_output(dump_path.c_str(), false, "dump", &out)) {
            write_screen(f);
            close_output(&out, nullptr, "dump");
        }
    }
    if (!plane_path.empty()) write_plane(plane_path.c_str());
}

[[noreturn]] void script_exhausted() {
    char what[64];
    std::snprintf(what, sizeof what, "== key %d: END", key_pos + 1);
    trace_event(what);
    host_exit(3);
}

uint16_t take_key() {
    empty_peeks = 0;
    if (key_pos >= key_count) script_exhausted();
    uint16_t key = keys[key_pos++];
    if (trace_file) {
        char name[32], what[64];
        int used = 0;
        key_notation(key, 0, name, sizeof name, &used);
        std::snprintf(what, sizeof what, "== key %d: %s", key_pos, name);
        trace_event(what);
    }
    return key;
}

uint16_t peek() {
    if (key_pos < key_count) {
        empty_peeks = 0;
        return keys[key_pos];
    }
    if (++empty_peeks >= EMPTY_PEEK_LIMIT) script_exhausted();
    return 0;
}

void wait(int n) {
    char what[32];
    std::snprintf(what, sizeof what, "== pause %d", n);
    trace_event(what);
    virtual_ticks += static_cast<uint32_t>(n);
}

uint32_t ticks() { return virtual_ticks; }

void beep_line(int divisor, int n) {
    if (beeps_file) {
        std::fprintf(beeps_file, "beep %d %d\n", divisor, n);
        std::fflush(beeps_file);
    }
    wait(n);
}

void flush_keys() {}  // nothing is typed ahead of a script
void present() {}     // the screen is written out at the end and at every key and pause

const HostBackend backend = {take_key, peek, flush_keys, wait, ticks, beep_line, present, finish};

bool load_script_text(const std::string& text, const char* name) {
    static uint16_t buffer[KEY_SCRIPT_MAX];
    int bad_line = 0;
    int n = parse_key_script(text.data(), static_cast<int>(text.size()), buffer, KEY_SCRIPT_MAX, &bad_line);
    if (n == KEY_SCRIPT_TOO_LONG) {
        std::fprintf(stderr, "%s:%d: more than %d keys: a key script holds at most %d\n", name, bad_line,
                     KEY_SCRIPT_MAX, KEY_SCRIPT_MAX);
        return false;
    }
    if (n < 0) {
        std::fprintf(stderr, "%s:%d: malformed key script (unknown key name or character)\n", name, bad_line);
        return false;
    }
    keys = buffer;
    key_count = n;
    key_pos = 0;
    return true;
}

// A million keys under their longest names, with room for comments between them.
constexpr size_t KEY_SCRIPT_LIMIT = size_t{1} << 24;

// Reads what an open descriptor gives until its end, up to the limit.
int16_t read_stream(int fd, std::string* out) {
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return READ_CANNOT_OPEN;
        if (n == 0) return READ_OK;
        out->append(buf, static_cast<size_t>(n));
        if (out->size() > KEY_SCRIPT_LIMIT) return READ_TOO_LARGE;
    }
}

// A FIFO nobody writes to: the key script cannot come from it.
constexpr int16_t SCRIPT_NO_WRITER = -7;

// Reads a key script as a shell user means it, up to the limit: a regular file as the data
// files are read; "-", /dev/stdin or /dev/fd/N the program's own open file; /dev/null and
// other character devices, and a FIFO that someone writes to, to their end. A FIFO nobody
// writes to is refused at once (it would hold the program). READ_OK, or why it was not read.
int16_t read_script_file(const char* path, std::string* out) {
    int own = std::strcmp(path, "-") == 0 ? STDIN_FILENO : descriptor_named(path);
    if (own >= 0) return read_stream(own, out);
    struct stat st;
    if (stat(path, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return READ_CANNOT_OPEN;
        int16_t result = READ_OK;
        if (S_ISFIFO(st.st_mode)) {
            // Without a writer the first read ends at once; with one it has to wait.
            char c;
            ssize_t n = read(fd, &c, 1);
            if (n == 0) result = SCRIPT_NO_WRITER;
            else if (n < 0 && errno != EAGAIN) result = READ_CANNOT_OPEN;
            else if (n == 1) out->push_back(c);
        }
        int flags = fcntl(fd, F_GETFL);
        if (result == READ_OK && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) result = READ_CANNOT_OPEN;
        if (result == READ_OK) result = read_stream(fd, out);
        close(fd);
        return result;
    }
    FileStamp stamp;
    int16_t kind = look_at_file(path, &stamp);
    if (kind != READ_OK) return kind;
    if (static_cast<unsigned long long>(stamp.size) > KEY_SCRIPT_LIMIT) return READ_TOO_LARGE;
    out->resize(static_cast<size_t>(stamp.size) + 1);  // one more, to see a file that grew
    size_t got = 0;
    kind = read_file_bytes(path, out->data(), out->size(), &got, nullptr, KEY_SCRIPT_LIMIT);
    out->resize(got);
    return kind;
}

}  // namespace

bool headless_host_open(const HostOptions& options) {
    close_streams();  // of a host opened before in this process
    virtual_ticks = options.seed >= 0 ? static_cast<uint32_t>(options.seed) : 0;
    dump_path = options.dump_path ? options.dump_path : "";
    plane_path = options.plane_path ? options.plane_path : "";
    key_count = key_pos = 0;
    if (options.keys_path) {
        std::string text;
        int16_t read = read_script_file(options.keys_path, &text);
        if (read != READ_OK) {
            if (read == READ_TOO_LARGE)
                std::fprintf(stderr, "the key script '%s' is larger than %zu bytes\n", options.keys_path, KEY_SCRIPT_LIMIT);
            else if (read == SCRIPT_NO_WRITER)
                std::fprintf(stderr, "cannot read the key script '%s': it is a FIFO that nobody writes\n",
                             options.keys_path);
            else if (*refused_kind_name(read))
                std::fprintf(stderr, "cannot read the key script '%s': it is %s\n", options.keys_path, refused_kind_name(read));
            else
                std::fprintf(stderr, "cannot read the key script '%s'\n", options.keys_path);
            std::exit(2);
        }
        if (!load_script_text(text, options.keys_path)) std::exit(2);
    }
    static bool closing_at_exit = false;
    if ((options.trace_path || options.beeps_path) && !closing_at_exit) closing_at_exit = std::atexit(close_streams) == 0;
    if (options.trace_path) {
        trace_file = open_output(options.trace_path, false, "trace", &trace_output);
        if (!trace_file) std::exit(2);
    }
    if (options.beeps_path) {
        beeps_file = open_output(options.beeps_path, true, "beeps", &beeps_output);
        if (!beeps_file) std::exit(2);
    }
    host_register_backend(&backend);
    return true;
}

void host_trace_screen(const char* what) { trace_event(what); }

bool headless_host_running() { return host_backend_is(&backend); }
bool headless_plane_wanted() { return !plane_path.empty(); }
bool headless_screen_wanted() { return !dump_path.empty() || trace_file != nullptr || !plane_path.empty(); }

int headless_host_open_script(const char* script, int rows, int seed) {
    screen_reset(rows);
    virtual_ticks = static_cast<uint32_t>(seed);
    dump_path.clear();
    plane_path.clear();
    if (!load_script_text(script ? script : "", "script")) return 0;
    host_register_backend(&backend);
    return 1;
}
