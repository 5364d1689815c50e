// Writing a file so that nothing costs the file it replaces: not a failure or a kill halfway,
// not a link or another program at the temporary name, not a second program saving at once.
#pragma once
#include <limits.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct WriteChunk {
    const void* data;
    size_t size;
};

// Writes the chunks, one after another, as the whole new content of path. The bytes go to a
// temporary file of a name no one else holds, beside the file they replace (".NAME.tmp-" and
// twelve letters, a name nobody gives a file of his own); it is flushed to
// disk and then renamed over the target, so a failure leaves the old file whole and a success
// leaves the new one whole. The file keeps its permission bits (a new one gets 0644 less the
// umask). A path that is a symbolic link is written through it: the file it leads to is
// replaced and the link stays (in a folder others may write to, only a link of the writer's or
// of the folder owner's is followed). A file without write permission is refused and left alone.
// 1 on success, 0 on any failure. On a failure *not_opened, when given, tells whether the name
// could not be written at all (nothing was started: a missing or read-only folder, a
// read-only file), and *error, when given, the system's error number of the failing step.
int16_t write_file_safely(const char* path, const WriteChunk* chunks, int count,
                          bool* not_opened = nullptr, int* error = nullptr);

// write_file_safely in two halves, for a file written piece by piece over a while (a report,
// a trace): begin_replacement checks the target as write_file_safely does and opens the
// temporary (r->fd), with the same results; the caller writes it, flushes it to disk and
// closes it, then finish_replacement puts it in place (written) or removes it (not written).
// Until then the old file stays whole. finish_replacement: 1 when the file is in place.
struct Replacement {
    int fd = -1;
    char target[PATH_MAX];  // the file replaced, links followed
    char temp[PATH_MAX];
};
int16_t begin_replacement(const char* path, Replacement* r, bool* not_opened = nullptr, int* error = nullptr);
int16_t finish_replacement(Replacement* r, bool written, int* error = nullptr);

// The file that path names once its links are followed by the writer's rule (in a folder
// others may write to, only a link of the writer's or of the folder owner's); it need not
// exist. false, with the system's error number, when a link may not be followed or the path
// is too long.
bool writable_target(const char* path, char* out, size_t cap, int* error = nullptr);

// Writes a file under a name that must be new: the name is taken only when nothing is there,
// not even a link (which could lead to a file elsewhere).
constexpr int16_t NEW_FILE_WRITTEN = 1;
constexpr int16_t NEW_FILE_FAILED = 0;
constexpr int16_t NEW_FILE_NAME_TAKEN = -1;
int16_t write_new_file(const char* path, const WriteChunk* chunks, int count, int* error = nullptr);

// The first free name of format (one %d or %03d-like number) from first to last, written as a
// new file; name receives the name used (or, on NEW_FILE_FAILED, the one that failed).
// NEW_FILE_NAME_TAKEN when every name of the range is taken.
int16_t write_numbered_file(const char* format, int first, int last, const WriteChunk* chunks,
                            int count, char* name, int cap, int* error = nullptr);

// Whether name, a name in a folder, is one the writer draws for the temporaries of files
// named base (".NAME.tmp-" and eight letters or digits, then four that check them with NAME),
// so that no name a person gives a copy ("rediz.sav.save10", ".rediz.sav.tmp-old") is one.
bool is_temporary_of(const char* name, const char* base);

// Every write of the writers above goes through this hook (fwrite-like: returns the bytes
// written); a test points it at a function that fails, to see the old file survive.
using FileWriteFn = size_t (*)(const void* data, size_t size, FILE* f);
extern FileWriteFn file_write;
