// Reading a file's bytes without ever waiting on it: only a regular file is read. A FIFO
// would block its reader until someone writes to it, a device may never end, and a directory
// has no bytes at all; each is refused at once, with the kind of thing it is.
#pragma once
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstdint>

constexpr int16_t READ_OK = 1;
constexpr int16_t READ_CANNOT_OPEN = 0;  // missing, not permitted, or the reading failed
constexpr int16_t READ_DIRECTORY = -1;
constexpr int16_t READ_FIFO = -2;
constexpr int16_t READ_DEVICE = -3;
constexpr int16_t READ_SOCKET = -4;
constexpr int16_t READ_TOO_LARGE = -5;  // a regular file larger than its reader's limit

// What tells one state of a file from another: a file replaced, rewritten or touched differs.
struct FileStamp {
    dev_t dev;
    ino_t ino;
    off_t size;
    timespec mtime;
};

// The kind of file at path (links followed) as one of the results above, and its stamp when
// it is a regular file.
int16_t look_at_file(const char* path, FileStamp* stamp = nullptr);

// Reads up to cap bytes from the start of the regular file at path into buffer; *got receives
// how many were read (fewer than cap when the file is shorter). READ_OK, or why nothing was
// read. stamp, when given, receives the stamp of the file that was read. A file larger than
// limit bytes, or one that grew past it while it was read, is READ_TOO_LARGE: nothing of it
// counts as read.
int16_t read_file_bytes(const char* path, void* buffer, size_t cap, size_t* got, FileStamp* stamp = nullptr,
                        size_t limit = static_cast<size_t>(-1));

// The kind of a refused file in the programs' words (Shift-JIS), e.g. for "... がファイルでは
// ありません (ディレクトリ)"; "" for READ_OK and READ_CANNOT_OPEN.
const char* refused_kind_words(int16_t result);
// The same in English, for the messages of the options that name files ("FIFO").
const char* refused_kind_name(int16_t result);

// The descriptor that a name of the program's own open files stands for (/dev/stdin,
// /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N): a shell user names them to mean the
// file as it is open (a pipe, a terminal), not a file at that path. -1 for any other name.
int descriptor_named(const char* path);
