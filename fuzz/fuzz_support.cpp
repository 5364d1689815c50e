// What every target shares: its working folder and the way a target reports a fault that no
// sanitizer would see (a wrong result rather than a bad memory access).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_target.h"
#include "frame/screen.h"

namespace {
char dir[512];
pid_t owner = 0;

// The folder goes when the driver ends; a forked child ending leaves it to its parent.
void remove_work_dir() {
    if (getpid() != owner) return;
    if (chdir("/") != 0) return;
    char cmd[600];
    std::snprintf(cmd, sizeof cmd, "rm -rf '%s'", dir);
    if (std::system(cmd) != 0) std::fprintf(stderr, "could not remove %s\n", dir);
}
}  // namespace

const char* fuzz_work_dir() {
    if (dir[0]) return dir;
    const char* tmp = std::getenv("TMPDIR");
    std::snprintf(dir, sizeof dir, "%s/rediz-fuzz-XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        std::abort();
    }
    if (chdir(dir) != 0) {
        std::perror("chdir");
        std::abort();
    }
    owner = getpid();
    std::atexit(remove_work_dir);
    return dir;
}

bool fuzz_write_input(const char* path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void fuzz_fail(const char* why) {
    std::fprintf(stderr, "fault: %s\n", why);
    std::abort();
}

void fuzz_prepare_plane() {
    static bool ready = false;
    if (ready) return;
    fuzz_work_dir();
    screen_reset(25);
    ready = true;
}
