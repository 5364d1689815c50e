#include "files/safe_write.h"

#include "files/program_hooks.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

size_t stdio_write(const void* data, size_t size, FILE* f) { return std::fwrite(data, 1, size, f); }

// The folder that holds path ("." for a bare name, "/" for a name in the root folder).
bool folder_of(const char* path, char* folder, size_t cap) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return std::snprintf(folder, cap, ".") < static_cast<int>(cap);
    size_t len = static_cast<size_t>(slash - path);
    if (len == 0) len = 1;  // the root folder
    if (len >= cap) return false;
    std::memcpy(folder, path, len);
    folder[len] = 0;
    return true;
}

// Makes a finished rename survive a crash: the folder entry is flushed too (best effort).
void sync_folder_of(const char* path) {
    char folder[PATH_MAX];
    if (!folder_of(path, folder, sizeof folder)) return;
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// In a folder where others may create names (anyone, or the members of its group; sticky or
// not), a link is followed only when its owner is the writer or the folder's owner: otherwise
// anyone who may add a name there could lead the writer's file onto a file of the writer's
// elsewhere.
bool link_may_be_followed(const char* link, const struct stat& st) {
    char folder[PATH_MAX];
    struct stat fs;
    if (!folder_of(link, folder, sizeof folder) || stat(folder, &fs) != 0) return true;
    bool shared = (fs.st_mode & (S_IWOTH | S_IWGRP)) != 0;
    return !shared || st.st_uid == geteuid() || st.st_uid == fs.st_uid;
}

// The file that path names once every link on the way is followed (it need not exist yet).
bool follow_links(const char* path, char* out, size_t cap, int* error) {
    size_t path_len = std::strlen(path);
    if (path_len >= cap) {
        *error = ENAMETOOLONG;
        return false;
    }
    std::memcpy(out, path, path_len + 1);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(out, &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (!link_may_be_followed(out, st)) {
            *error = EACCES;
            return false;
        }
        char target[PATH_MAX];
        ssize_t n = readlink(out, target, sizeof target - 1);
        if (n < 0) {
            *error = errno;
            return false;
        }
        target[n] = 0;
        char next[PATH_MAX];
        char folder[PATH_MAX];
        int len = target[0] == '/' || !folder_of(out, folder, sizeof folder)
                      ? std::snprintf(next, sizeof next, "%s", target)
                      : std::snprintf(next, sizeof next, "%s/%s", folder, target);
        if (len < 0 || static_cast<size_t>(len) >= cap || static_cast<size_t>(len) >= sizeof next) {
            *error = ENAMETOOLONG;
            return false;
        }
        std::memcpy(out, next, static_cast<size_t>(len) + 1);
    }
    *error = ELOOP;
    return false;
}

const char suffix_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A temporary beside NAME is ".NAME.tmp-" and twelve letters: eight drawn, then four that check
// them together with NAME. Hidden, marked and checked, it is a name nobody gives a file of his
// own, so that the clean-up of temporaries (files/stale_temporaries.h) never takes one.
constexpr char TEMPORARY_MARK[] = ".tmp-";
constexpr int DRAWN_LETTERS = 8, CHECK_LETTERS = 4;

bool is_suffix_letter(char c) { return c && std::strchr(suffix_letters, c) != nullptr; }

// The four check letters of the drawn ones, for a temporary of base.
void suffix_check(const char* base, size_t base_len, const char* drawn, char* out) {
    unsigned long long h = 0xcbf29ce484222325ull;
    auto mix = [&h](char c) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    };
    for (size_t i = 0; i < base_len; ++i) mix(base[i]);
    mix('/');
    for (int i = 0; i < DRAWN_LETTERS; ++i) mix(drawn[i]);
    for (int i = 0; i < CHECK_LETTERS; ++i, h /= 62) out[i] = suffix_letters[h % 62];
}

// Eight letters that another program saving at the same moment will not draw as well.
void random_letters(char* out) {
    static unsigned long long state = 0;
    static unsigned counter = 0;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    state += 0x9E3779B97F4A7C15ull ^ (static_cast<unsigned long long>(getpid()) << 32) ^
             static_cast<unsigned long long>(now.tv_nsec) ^ (static_cast<unsigned long long>(now.tv_sec) << 20) ^
             ++counter;
    unsigned long long z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    for (int i = 0; i < DRAWN_LETTERS; ++i, z /= 62) out[i] = suffix_letters[z % 62];
}

// A fresh temporary's path beside target: its folder, then ".NAME.tmp-" and the letters.
bool temporary_path(const char* target, char* temp, size_t cap) {
    const char* slash = std::strrchr(target, '/');
    const char* base = slash ? slash + 1 : target;
    size_t folder_len = static_cast<size_t>(base - target);
    size_t base_len = std::strlen(base);
    char letters[DRAWN_LETTERS + CHECK_LETTERS + 1];
    random_letters(letters);
    suffix_check(base, base_len, letters, letters + DRAWN_LETTERS);
    letters[DRAWN_LETTERS + CHECK_LETTERS] = 0;
    int n = std::snprintf(temp, cap, "%.*s.%s%s%s", static_cast<int>(folder_len), target, base, TEMPORARY_MARK,
                          letters);
    return n >= 0 && static_cast<size_t>(n) < cap;
}

// Creates the temporary file beside target under a name nobody holds: an existing file or
// link at the name makes the creation fail (and another name is drawn) instead of opening it.
int create_temporary(const char* target, char* temp, size_t cap, int* error) {
    for (int tries = 0; tries < 100; ++tries) {
        if (!temporary_path(target, temp, cap)) {
            *error = ENAMETOOLONG;
            return -1;
        }
        int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            *error = errno;
            return -1;
        }
    }
    *error = EEXIST;
    return -1;
}

// Writes the chunks to the open file and flushes them to disk; closes it in every case.
bool write_and_close(int fd, const WriteChunk* chunks, int count, int* error) {
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        *error = errno;
        close(fd);
        return false;
    }
    errno = 0;
    bool ok = true;
    for (int i = 0; ok && i < count; ++i)
        ok = file_write(chunks[i].data, chunks[i].size, f) == chunks[i].size;
    if (ok) ok = std::fflush(f) == 0;
    if (ok) ok = fsync(fileno(f)) == 0;
    if (!ok) *error = errno ? errno : EIO;
    if (std::fclose(f) != 0 && ok) {
        *error = errno;
        ok = false;
    }
    return ok;
}

int16_t refuse(bool* not_opened, bool nothing_started, int* error, int why) {
    if (not_opened) *not_opened = nothing_started;
    if (error) *error = why;
    return 0;
}

}  // namespace

FileWriteFn file_write = stdio_write;

bool is_temporary_of(const char* name, const char* base) {
    size_t base_len = std::strlen(base), mark_len = std::strlen(TEMPORARY_MARK);
    if (name[0] != '.' || std::strncmp(name + 1, base, base_len) != 0) return false;
    const char* letters = name + 1 + base_len;
    if (std::strncmp(letters, TEMPORARY_MARK, mark_len) != 0) return false;
    letters += mark_len;
    if (std::strlen(letters) != DRAWN_LETTERS + CHECK_LETTERS) return false;
    for (int i = 0; i < DRAWN_LETTERS + CHECK_LETTERS; ++i)
        if (!is_suffix_letter(letters[i])) return false;
    char check[CHECK_LETTERS];
    suffix_check(base, base_len, letters, check);
    return std::memcmp(check, letters + DRAWN_LETTERS, CHECK_LETTERS) == 0;
}

bool writable_target(const char* path, char* out, size_t cap, int* error) {
    int why = 0;
    bool ok = follow_links(path, out, cap, &why);
    if (error) *error = why;
    return ok;
}

int16_t begin_replacement(const char* path, Replacement* r, bool* not_opened, int* error) {
    int why = 0;
    r->fd = -1;
    if (!follow_links(path, r->target, sizeof r->target, &why)) return refuse(not_opened, true, error, why);
    const char* target = r->target;
    struct stat old;
    bool exists = lstat(target, &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return refuse(not_opened, true, error, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        // A file its owner made read-only is not replaced, not even by one whom the system
        // would let write it.
        if (faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) return refuse(not_opened, true, error, errno);
        if ((old.st_mode & 0222) == 0) return refuse(not_opened, true, error, EACCES);
    }
    int fd = create_temporary(target, r->temp, sizeof r->temp, &why);
    if (fd < 0) return refuse(not_opened, true, error, why);
    if (exists) {
        // The new file takes the place of the old one as its owner left it: its owner and
        // group where the writer may give them (otherwise the system's choice stays), and its
        // permission bits always, so that a private file never becomes readable to others.
        int kept_owner = fchown(fd, old.st_uid, old.st_gid);
        (void)kept_owner;
        if (fchmod(fd, old.st_mode & 0777) != 0) {
            why = errno;
            close(fd);
            unlink(r->temp);
            return refuse(not_opened, false, error, why);
        }
    }
    r->fd = fd;
    if (not_opened) *not_opened = false;
    if (error) *error = 0;
    return 1;
}

int16_t finish_replacement(Replacement* r, bool written, int* error) {
    r->fd = -1;
    if (!written) {
        unlink(r->temp);
        return 0;
    }
    if (rename(r->temp, r->target) != 0) {
        if (error) *error = errno;
        unlink(r->temp);
        return 0;
    }
    sync_folder_of(r->target);
    if (hooks.file_written) hooks.file_written(r->target);
    if (error) *error = 0;
    return 1;
}

int16_t write_file_safely(const char* path, const WriteChunk* chunks, int count, bool* not_opened, int* error) {
    Replacement r;
    if (!begin_replacement(path, &r, not_opened, error)) return 0;
    int why = 0;
    if (!write_and_close(r.fd, chunks, count, &why)) {
        finish_replacement(&r, false);
        return refuse(not_opened, false, error, why);
    }
    if (!finish_replacement(&r, true, &why)) return refuse(not_opened, false, error, why);
    if (not_opened) *not_opened = false;
    if (error) *error = 0;
    return 1;
}

int16_t write_new_file(const char* path, const WriteChunk* chunks, int count, int* error) {
    int why = 0;
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = errno;
        return errno == EEXIST ? NEW_FILE_NAME_TAKEN : NEW_FILE_FAILED;
    }
    if (!write_and_close(fd, chunks, count, &why)) {
        unlink(path);
        if (error) *error = why;
        return NEW_FILE_FAILED;
    }
    if (error) *error = 0;
    return NEW_FILE_WRITTEN;
}

int16_t write_numbered_file(const char* format, int first, int last, const WriteChunk* chunks, int count,
                            char* name, int cap, int* error) {
    for (int n = first; n <= last; ++n) {
        if (std::snprintf(name, static_cast<size_t>(cap), format, n) >= cap) {
            if (error) *error = ENAMETOOLONG;
            return NEW_FILE_FAILED;
        }
        int16_t result = write_new_file(name, chunks, count, error);
        if (result != NEW_FILE_NAME_TAKEN) return result;
    }
    return NEW_FILE_NAME_TAKEN;
}
