/*
 * Holds the hook that write_file_safely calls after its rename.
 */
#include "files/written.h"

void (*host_file_written_hook)(const char* path) = nullptr;
