// Opening a file that a program writes for its user (a key record, a trace, a screen dump, a
// report's table) as a shell user means it, and without costing him a file: a regular file is
// written by the safe writer's rules (files/safe_write.h: no link of another user's followed,
// and a file that is there stays whole until the new one is complete), while standard output,
// /dev/null, a terminal and a pipe or FIFO that someone reads are written as they are. Nothing
// waits on opening: a FIFO that nobody reads is refused at once.
#pragma once
#include <cstdint>
#include <cstdio>

#include "files/safe_write.h"

// Refusals beyond those of files/safe_read.h (READ_DIRECTORY, READ_DEVICE for a block device,
// READ_SOCKET, READ_CANNOT_OPEN with the system's reason).
constexpr int16_t OUTPUT_NO_READER = -6;  // a FIFO that nobody reads

struct PlainOutput {
    std::FILE* file = nullptr;  // where to write, while open
    bool standard = false;      // the program's own standard output: flushed, never closed
    bool replacing = false;     // a temporary that takes the file's place when closed
    Replacement replacement;
};

// Opens path for writing into *out:
// - "-": standard output;
// - /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N: that open file of the program's,
//   whatever it is (a pipe, a terminal, a file the shell opened), written where it stands;
// - a FIFO or a character device (/dev/null, a terminal): written as it is;
// - anything else, through the safe writer's rule for links: a name where nothing is gets a
//   new file, written as it goes; an existing regular file is written at its end (append), or
//   else replaced only when the output is closed after every write succeeded.
// READ_OK, or why it cannot be written (with the system's error number in *error, when given).
int16_t open_plain_output(const char* path, bool append, PlainOutput* out, int* error = nullptr);

// Flushes and closes the output (a replacement then takes the file's place). false when a
// write or the closing failed; a file being replaced then stays as it was, as it does when
// the writer says the content is not whole (complete false).
bool close_plain_output(PlainOutput* out, bool complete = true);

// The refusal in English words for the options' messages ("a FIFO that nobody reads"); ""
// for READ_OK and READ_CANNOT_OPEN.
const char* output_refusal_name(int16_t kind);
