// The files a report writes (--csv, --plot): opened before any game is played, so that a
// wrong name is said at once, and written by files/plain_output.h's rules, so that no file is
// lost to them; never the scenario the report plays.
#pragma once
#include <cstdio>

#include "files/plain_output.h"
#include "files/safe_read.h"

// Opens path (none when null) for the report on scenario_path; on a refusal says why and
// ends the program (status 1). The stream to write, or null when no path is given.
std::FILE* open_report_output(const char* path, const char* scenario_path, PlainOutput* out);

// Ends the output: true when it was written whole (its file then in place); otherwise says
// so. written: whether the report's writing succeeded.
bool finish_report_output(PlainOutput* out, bool written, const char* path);
