#include "files/plain_output.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "files/safe_read.h"
#include "files/stale_temporaries.h"

namespace {

int16_t refused(int16_t kind, int why, int* error) {
    if (error) *error = why;
    return kind;
}

int16_t kind_of(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return READ_DIRECTORY;
    if (S_ISSOCK(st.st_mode)) return READ_SOCKET;
    if (S_ISBLK(st.st_mode)) return READ_DEVICE;
    return READ_OK;
}

// The open descriptor as the output's stream, without the O_NONBLOCK it was opened with (the
// writes may wait for a slow reader; only the opening must not wait).
int16_t take(int fd, bool append, PlainOutput* out, int* error) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        int why = errno;
        close(fd);
        return refused(READ_CANNOT_OPEN, why, error);
    }
    out->file = fdopen(fd, append ? "a" : "w");
    if (!out->file) {
        int why = errno;
        close(fd);
        return refused(READ_CANNOT_OPEN, why, error);
    }
    if (error) *error = 0;
    return READ_OK;
}

}  // namespace

int16_t open_plain_output(const char* path, bool append, PlainOutput* out, int* error) {
    *out = PlainOutput{};
    if (std::strcmp(path, "-") == 0) {
        out->file = stdout;
        out->standard = true;
        if (error) *error = 0;
        return READ_OK;
    }
    if (int own = descriptor_named(path); own >= 0) {
        int flags = fcntl(own, F_GETFL);
        if (flags < 0) return refused(READ_CANNOT_OPEN, errno, error);
        if ((flags & O_ACCMODE) == O_RDONLY) return refused(READ_CANNOT_OPEN, EBADF, error);
        int fd = fcntl(own, F_DUPFD_CLOEXEC, 3);
        if (fd < 0) return refused(READ_CANNOT_OPEN, errno, error);
        return take(fd, append, out, error);
    }
    char target[PATH_MAX];
    int why = 0;
    if (!writable_target(path, target, sizeof target, &why)) return refused(READ_CANNOT_OPEN, why, error);
    struct stat st;
    bool exists = stat(target, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        if (int16_t kind = kind_of(st); kind != READ_OK) return refused(kind, 0, error);
        // A FIFO or a character device: opened without waiting, so that a FIFO nobody reads
        // is told at once, and looked at again in case another kind of file took the name.
        int fd = open(target, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return refused(errno == ENXIO ? OUTPUT_NO_READER : READ_CANNOT_OPEN, errno, error);
        if (fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
            close(fd);
            return refused(READ_CANNOT_OPEN, EAGAIN, error);
        }
        return take(fd, append, out, error);
    }
    if (!exists) {
        // Nothing to lose at a new name: the file is written as the program goes, so that
        // what was written stays even if the program is killed. Made only where nothing is.
        int fd = open(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) return take(fd, append, out, error);
        if (errno != EEXIST) return refused(READ_CANNOT_OPEN, errno, error);
        if (stat(target, &st) != 0 || !S_ISREG(st.st_mode)) return refused(READ_CANNOT_OPEN, EEXIST, error);
    }
    if (append) {
        // Added at its end: nothing of what is there is lost.
        int fd = open(target, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return refused(READ_CANNOT_OPEN, errno, error);
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return refused(READ_CANNOT_OPEN, EAGAIN, error);
        }
        return take(fd, append, out, error);
    }
    remove_stale_temporaries(target);  // of a program killed while it wrote this file
    if (!begin_replacement(target, &out->replacement, nullptr, &why)) return refused(READ_CANNOT_OPEN, why, error);
    out->replacing = true;
    int16_t result = take(out->replacement.fd, false, out, error);
    if (result != READ_OK) {
        finish_replacement(&out->replacement, false);
        out->replacing = false;
    }
    return result;
}

bool close_plain_output(PlainOutput* out, bool complete) {
    if (!out->file) return true;
    bool ok = std::fflush(out->file) == 0 && !std::ferror(out->file) && complete;
    if (out->standard) {
        out->file = nullptr;
        return ok;
    }
    if (out->replacing && ok) ok = fsync(fileno(out->file)) == 0;
    if (std::fclose(out->file) != 0) ok = false;
    out->file = nullptr;
    if (out->replacing) {
        out->replacing = false;
        ok = finish_replacement(&out->replacement, ok) && ok;
    }
    return ok;
}

const char* output_refusal_name(int16_t kind) {
    if (kind == OUTPUT_NO_READER) return "a FIFO that nobody reads";
    return refused_kind_name(kind);
}
