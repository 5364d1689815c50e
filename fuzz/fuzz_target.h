// A fuzz target: one entry point that takes one input and must come back from it (or end the
// process through a sanitizer report when the input finds a fault). The same entry points
// build with the replay-and-mutate driver of fuzz_driver.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A private working folder for the target (made once, under $TMPDIR or /tmp), made current;
// the readers that look in the current folder ("rediz.sav", "rediz.map") find their inputs there.
const char* fuzz_work_dir();
// Once per process: the working folder, and a blank screen for targets that draw on the plane.
void fuzz_prepare_plane();
// Writes the input to path (in the working folder); false when it cannot be written.
bool fuzz_write_input(const char* path, const uint8_t* data, size_t size);
// Ends the run as a found fault, with the reason on standard error (the input is kept).
[[noreturn]] void fuzz_fail(const char* why);
// A target that runs the game in a forked child calls this in the child first: the child's
// own ending (the game exits when its keys run out) is then not taken for a fault.
void fuzz_forked_child();
