// Told of every file the programs have written whole (renamed into place and on the disk),
// for a host that keeps the game folder somewhere of its own and must store it again.
#pragma once

// Called with the path of each file written; null (the default) when no host needs it.
extern void (*host_file_written_hook)(const char* path);
