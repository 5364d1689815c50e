// The driver our fuzz targets are linked with: it replays every input of the seed corpus,
// then runs a fixed number of deterministic mutations of them (bit flips, byte and word sets
// to edge values, truncations, insertions, erasures and splices of two inputs). Runs are
// reproducible from the seed, so a failure in the test command is the same on every machine.
//
//   fuzz_X [-runs=N] [-max_total_time=S] [-seed=N] [-max_len=N] [-crash_dir=DIR] [-v]
//          CORPUS_FILE_OR_DIR...
//
// -max_total_time=S mutates until S seconds have passed (however many runs that takes); the
// last line then says how many runs were made, to compare with a coverage-guided engine over
// the same time. In a build instrumented for libFuzzer (clang, -DREDIZ_FUZZ=ON) it also
// tells how many of the instrumented edges the runs reached, counted as libFuzzer counts them.
//
// The input that ends a run in a fault (a sanitizer report, a signal, an abort from the
// target's own checks, or the target ending the process) is written to
// CRASH_DIR/crash-TARGET-HASH before the process dies; running the target on that one file
// repeats the fault.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"

extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

// Sanitizer settings for every target: stop at the first report with a status of its own,
// so that a forked child's fault is told apart from the statuses the game itself ends with.
extern "C" const char* __asan_default_options() { return "exitcode=77:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:exitcode=77:print_stacktrace=1"; }

namespace {

// The coverage counters of an instrumented build, one byte an edge, as the compiler registers
// them (once per module) before main.
struct CounterRange {
    uint8_t* start;
    uint8_t* stop;
};
CounterRange counter_ranges[64];
int counter_range_count = 0;

// The edges reached by this process and by the children that targets fork: each process
// marks its own in a map shared with its parent as it ends.
uint8_t* edges_seen = nullptr;
size_t edge_count = 0;

void mark_edges_seen() {
    if (!edges_seen) return;
    size_t k = 0;
    for (int i = 0; i < counter_range_count; ++i)
        for (const uint8_t* p = counter_ranges[i].start; p < counter_ranges[i].stop; ++p, ++k)
            if (*p) edges_seen[k] = 1;
}

void share_edge_map() {
    for (int i = 0; i < counter_range_count; ++i)
        edge_count += static_cast<size_t>(counter_ranges[i].stop - counter_ranges[i].start);
    if (!edge_count) return;
    void* m = mmap(nullptr, edge_count, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return;
    edges_seen = static_cast<uint8_t*>(m);
    std::atexit(mark_edges_seen);
}

// Edges count from the first run on, as libFuzzer counts them: what the start of the
// process reached (static constructors, reading the corpus) is not the runs' doing.
void forget_edges_so_far() {
    for (int i = 0; i < counter_range_count; ++i)
        std::memset(counter_ranges[i].start, 0, static_cast<size_t>(counter_ranges[i].stop - counter_ranges[i].start));
}

size_t edges_reached() {
    mark_edges_seen();
    size_t n = 0;
    for (size_t k = 0; k < edge_count; ++k) n += edges_seen && edges_seen[k];
    return n;
}

}  // namespace

extern "C" void __sanitizer_cov_8bit_counters_init(uint8_t* start, uint8_t* stop) {
    if (start == stop || counter_range_count == 64) return;
    for (int i = 0; i < counter_range_count; ++i)
        if (counter_ranges[i].start == start) return;
    counter_ranges[counter_range_count++] = {start, stop};
}

namespace {

using Bytes = std::vector<uint8_t>;

std::string target_name = "target";
std::string crash_dir = ".";
const Bytes* current = nullptr;  // the input being run, kept when the run ends in a fault
bool written = false;

uint64_t rng_state = 1;
uint64_t next_random() {  // splitmix64: small, fast, and the same everywhere
    uint64_t z = (rng_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
size_t below(size_t n) { return n ? static_cast<size_t>(next_random() % n) : 0; }

uint64_t fnv1a(const Bytes& b) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t c : b) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Keeps the input of the failing run. Called from signal handlers and the sanitizers' death
// callback, so only plain system calls.
void keep_current_input() {
    if (!current || written) return;
    written = true;
    char path[1024];
    std::snprintf(path, sizeof path, "%s/crash-%s-%016llx", crash_dir.c_str(), target_name.c_str(),
                  static_cast<unsigned long long>(fnv1a(*current)));
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        size_t off = 0;
        while (off < current->size()) {
            ssize_t n = write(fd, current->data() + off, current->size() - off);
            if (n <= 0) break;
            off += static_cast<size_t>(n);
        }
        close(fd);
    }
    const char head[] = "\nthe failing input is kept in ";
    ssize_t ignored = write(2, head, sizeof head - 1);
    ignored = write(2, path, std::strlen(path));
    ignored = write(2, "\n", 1);
    (void)ignored;
}

void on_signal(int sig) {
    keep_current_input();
    signal(sig, SIG_DFL);
    raise(sig);
}

void on_exit_during_run() {
    if (!current) return;
    std::fprintf(stderr, "fault: the target ended the process during a run\n");
    keep_current_input();
    std::fflush(stderr);
    _exit(78);
}

bool read_whole(const std::string& path, Bytes* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

void add_corpus(const std::string& path, std::vector<Bytes>* corpus, size_t max_len) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "%s: no such corpus file or folder (skipped)\n", path.c_str());
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        DIR* d = opendir(path.c_str());
        if (!d) return;
        std::vector<std::string> names;
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
        std::sort(names.begin(), names.end());  // the same order on every file system
        for (const std::string& n : names) add_corpus(path + "/" + n, corpus, max_len);
        return;
    }
    Bytes b;
    if (!read_whole(path, &b)) return;
    if (b.size() > max_len) b.resize(max_len);
    corpus->push_back(std::move(b));
}

void put_word(Bytes& b, size_t at, uint16_t v) {
    if (at + 1 < b.size()) {
        b[at] = static_cast<uint8_t>(v & 0xFF);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
    }
}

// One to four changes of a corpus input; other is a second input for splices.
void mutate(Bytes& b, const Bytes& other, size_t max_len) {
    static const uint8_t edge_bytes[] = {0, 1, 2, 7, 8, 9, 0x1F, 0x20, 0x30, 0x39, 0x7F, 0x80, 0x81, 0xFE, 0xFF};
    static const uint16_t edge_words[] = {0, 1, 0xFFFF, 29, 30, 31, 49, 50, 51, 199, 200, 201, 500, 501,
                                          639, 640, 641, 700, 999, 1000, 0x7FFF, 0x8000, 0x8001};
    int changes = 1 + static_cast<int>(below(4));
    for (int c = 0; c < changes; ++c) {
        size_t n = b.size();
        switch (below(9)) {
            case 0:  // one bit
                if (n) b[below(n)] ^= static_cast<uint8_t>(1u << below(8));
                break;
            case 1:  // one byte to an edge value
                if (n) b[below(n)] = edge_bytes[below(sizeof edge_bytes)];
                break;
            case 2:  // one byte to anything
                if (n) b[below(n)] = static_cast<uint8_t>(next_random());
                break;
            case 3:  // a 16-bit field to an edge value, on an even offset as the records lie
                if (n >= 2) put_word(b, below(n / 2) * 2, edge_words[below(sizeof edge_words / 2)]);
                break;
            case 4:  // truncation
                if (n) b.resize(below(n));
                break;
            case 5: {  // erasure of a range
                if (!n) break;
                size_t at = below(n), len = 1 + below(n - at < 64 ? n - at : 64);
                b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + len));
                break;
            }
            case 6: {  // insertion of copied or random bytes
                size_t at = below(n + 1), len = 1 + below(32);
                Bytes ins(len);
                for (size_t i = 0; i < len; ++i) ins[i] = n ? b[below(n)] : static_cast<uint8_t>(next_random());
                b.insert(b.begin() + static_cast<long>(at), ins.begin(), ins.end());
                break;
            }
            case 7: {  // splice: this input's head, the other's tail
                if (other.empty()) break;
                size_t head = below(n + 1), from = below(other.size());
                b.resize(head);
                b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
                break;
            }
            default: {  // overwrite a range with bytes of the other input at the same offset
                if (!n || other.empty()) break;
                size_t at = below(n), len = 1 + below(16);
                for (size_t i = 0; i < len && at + i < n; ++i) b[at + i] = other[(at + i) % other.size()];
                break;
            }
        }
    }
    if (b.size() > max_len) b.resize(max_len);
}

long option_value(const char* arg, const char* name, long fallback) {
    size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return fallback;
    return std::strtol(arg + n + 1, nullptr, 10);
}

void run_one(const Bytes& input) {
    current = &input;
    written = false;
    // The target gets its own copy of exactly size bytes, so a read past the end is caught.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(input.size() ? input.size() : 1));
    if (!input.empty()) std::memcpy(copy, input.data(), input.size());
    LLVMFuzzerTestOneInput(copy, input.size());
    std::free(copy);
    current = nullptr;
}

}  // namespace

void fuzz_forked_child() {
    current = nullptr;
    written = true;
}

int main(int argc, char** argv) {
    const char* slash = std::strrchr(argv[0], '/');
    target_name = slash ? slash + 1 : argv[0];
    long runs = 1000, seed = 1, max_len = 1 << 16, seconds = 0;
    bool verbose = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] == '-') {
            runs = option_value(a, "-runs", runs);
            seconds = option_value(a, "-max_total_time", seconds);
            seed = option_value(a, "-seed", seed);
            max_len = option_value(a, "-max_len", max_len);
            if (std::strncmp(a, "-crash_dir=", 11) == 0) crash_dir = a + 11;
            if (std::strcmp(a, "-v") == 0) verbose = true;
        } else {
            paths.push_back(a);
        }
    }
    if (crash_dir == ".") {
        char cwd[1024];
        if (getcwd(cwd, sizeof cwd)) crash_dir = cwd;  // the targets change their folder
    }
    std::vector<Bytes> corpus;
    for (const std::string& p : paths) add_corpus(p, &corpus, static_cast<size_t>(max_len));
    if (corpus.empty()) corpus.push_back(Bytes{});

    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(keep_current_input);
        signal(SIGABRT, on_signal);  // the target's own checks
    } else {
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, on_signal);
    }
    std::atexit(on_exit_during_run);
    share_edge_map();

    // (No <chrono> here: its unit names carry characters that have no Shift-JIS form.)
    auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    };
    const double started = now();
    auto elapsed = [&] { return now() - started; };
    forget_edges_so_far();
    for (const Bytes& b : corpus) run_one(b);
    rng_state = static_cast<uint64_t>(seed);
    Bytes work;
    if (seconds > 0) runs = -1;
    for (long r = 0; runs < 0 || r < runs; ++r) {
        if (seconds > 0 && (r % 16) == 0 && elapsed() >= static_cast<double>(seconds)) {
            runs = r;
            break;
        }
        work = corpus[below(corpus.size())];
        mutate(work, corpus[below(corpus.size())], static_cast<size_t>(max_len));
        run_one(work);
        if (verbose && (r + 1) % 10000 == 0) std::fprintf(stderr, "%s: %ld runs\n", target_name.c_str(), r + 1);
    }
    std::printf("%s: %zu seed inputs replayed, %ld mutated runs (seed %ld), no fault\n", target_name.c_str(),
                corpus.size(), runs, seed);
    if (seconds > 0 || counter_range_count) {
        double t = elapsed();
        std::printf("%s: %.1f s, %.0f runs/s", target_name.c_str(), t, t > 0 ? (runs + corpus.size()) / t : 0.0);
        if (counter_range_count) std::printf(", %zu edges reached", edges_reached());
        std::printf("\n");
    }
    return 0;
}
