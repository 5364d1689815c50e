// Opening a file that a program writes for its user (a key record, a trace, a screen dump)
// without ever waiting on it: as with the files read (files/safe_read.h), only a regular
// file is written. A FIFO would hold the program until someone reads it, and a device may
// never take the bytes; each is refused at once, with the kind of thing it is.
#pragma once
#include <cstdint>
#include <cstdio>

// The file at path opened for writing (emptied first, or written at its end when append),
// made when missing; or null, with *kind READ_CANNOT_OPEN (the system's errno tells why) or
// the kind of thing at path that is not a regular file (files/safe_read.h).
std::FILE* open_plain_output(const char* path, bool append, int16_t* kind);
