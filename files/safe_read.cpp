/*
 * Reads regular files and reports other kinds without waiting on them. read_file_bytes checks the
 * path through look_at_file, opens it, then judges the open descriptor again; kind_of decides both
 * times. The naming functions turn its results into words, while descriptor_named only parses a
 * path and opens nothing.
 */
#include "files/safe_read.h"
#include "text/text.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

int16_t kind_of(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return READ_OK;
    if (S_ISDIR(st.st_mode)) return READ_DIRECTORY;
    if (S_ISFIFO(st.st_mode)) return READ_FIFO;
    if (S_ISSOCK(st.st_mode)) return READ_SOCKET;
    return READ_DEVICE;
}

void stamp_of(const struct stat& st, FileStamp* stamp) {
    if (!stamp) return;
    stamp->dev = st.st_dev;
    stamp->ino = st.st_ino;
    stamp->size = st.st_size;
    stamp->mtime = st.st_mtim;
}

}  // namespace

int16_t look_at_file(const char* path, FileStamp* stamp) {
    struct stat st;
    if (stat(path, &st) != 0) return READ_CANNOT_OPEN;
    int16_t kind = kind_of(st);
    // For any other kind the caller's stamp is left untouched.
    if (kind == READ_OK) stamp_of(st, stamp);
    return kind;
}

int16_t read_file_bytes(const char* path, void* buffer, size_t cap, size_t* got, FileStamp* stamp, size_t limit) {
    *got = 0;
    // Looked at before it is opened, so that no device or FIFO is ever opened; opened without
    // waiting, in case another kind of file took the name in between, and looked at again.
    int16_t kind = look_at_file(path);
    if (kind != READ_OK) return kind;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return READ_CANNOT_OPEN;
    struct stat st;
    kind = fstat(fd, &st) == 0 ? kind_of(st) : READ_CANNOT_OPEN;
    if (kind == READ_OK && static_cast<unsigned long long>(st.st_size) > limit) kind = READ_TOO_LARGE;
    size_t total = 0;
    // One read may return less than asked, so it repeats until cap is reached or a read gives 0: a
    // 4-byte file with cap 10 ends with total 4.
    while (kind == READ_OK && total < cap) {
        ssize_t n = read(fd, static_cast<char*>(buffer) + total, cap - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) kind = READ_CANNOT_OPEN;
        if (n <= 0) break;
        total += static_cast<size_t>(n);
    }
    close(fd);
    // Growth shows here only when cap exceeds limit: with limit 100, cap 101 can reach 101 and be
    // refused, while cap 100 stops at 100.
    if (kind == READ_OK && total > limit) kind = READ_TOO_LARGE;
    if (kind != READ_OK) return kind;
    // This stamp predates the reading, so a change made meanwhile can show at the next look.
    stamp_of(st, stamp);
    *got = total;
    return READ_OK;
}

const char* refused_kind_words(int16_t result) {
    switch (result) {
    case READ_DIRECTORY: return tr(T_KIND_DIRECTORY);
    case READ_FIFO: return tr(T_KIND_FIFO);
    case READ_DEVICE: return tr(T_KIND_DEVICE);
    case READ_SOCKET: return tr(T_KIND_SOCKET);
    default: return "";
    }
}

const char* refused_kind_name(int16_t result) {
    switch (result) {
    case READ_DIRECTORY: return "a directory";
    case READ_FIFO: return "a FIFO";
    case READ_DEVICE: return "a device";
    case READ_SOCKET: return "a socket";
    default: return "";
    }
}

int descriptor_named(const char* path) {
    if (std::strcmp(path, "/dev/stdin") == 0) return STDIN_FILENO;
    if (std::strcmp(path, "/dev/stdout") == 0) return STDOUT_FILENO;
    if (std::strcmp(path, "/dev/stderr") == 0) return STDERR_FILENO;
    const char* number = nullptr;
    if (std::strncmp(path, "/dev/fd/", 8) == 0) number = path + 8;
    else if (std::strncmp(path, "/proc/self/fd/", 14) == 0) number = path + 14;
    // Without the empty check, "/dev/fd/" would parse as descriptor 0.
    if (!number || !*number) return -1;
    char* end = nullptr;
    long fd = std::strtol(number, &end, 10);
    // "/dev/fd/7" gives 7; "/dev/fd/7x" leaves end at the x and gives -1.
    return *end || fd < 0 || fd > INT_MAX ? -1 : static_cast<int>(fd);
}
