// What every target shares: its working folder and the way a target reports a fault that no
// sanitizer would see (a wrong result rather than a bad memory access).
#include <fcntl.h>
#include <ftw.h>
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

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// The folder goes when the process ends; a forked child ending leaves it to its parent.
void remove_work_dir() {
    if (getpid() != owner) return;
    if (nftw(dir, remove_entry, 16, FTW_DEPTH | FTW_PHYS) != 0) std::fprintf(stderr, "could not remove %s\n", dir);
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
    owner = getpid();
    std::atexit(remove_work_dir);
    return dir;
}

FuzzRunInDir::FuzzRunInDir(const char* path) : back(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (back < 0 || chdir(path) != 0) {
        std::perror(path);
        std::abort();
    }
}

FuzzRunInDir::~FuzzRunInDir() {
    if (fchdir(back) != 0) {
        std::perror("fchdir");
        std::abort();
    }
    close(back);
}

bool fuzz_write_input(const char* path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

bool fuzz_copy_file(const char* from, const char* to) {
    FILE* in = std::fopen(from, "rb");
    if (!in) return false;
    FILE* out = std::fopen(to, "wb");
    bool ok = out != nullptr;
    char buf[65536];
    size_t n;
    while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) ok = std::fwrite(buf, 1, n, out) == n;
    ok = ok && !std::ferror(in);
    std::fclose(in);
    return out && std::fclose(out) == 0 && ok;
}

void fuzz_fail(const char* why) {
    std::fprintf(stderr, "fault: %s\n", why);
    std::abort();
}

void fuzz_prepare_plane() {
    static bool ready = false;
    if (ready) return;
    screen_reset(25);
    ready = true;
}
