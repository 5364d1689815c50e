// A fuzz target: one entry point that takes one input and must come back from it (or end the
// process through a sanitizer report when the input finds a fault). The same entry points
// build with the replay-and-mutate driver of fuzz_driver.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A private working folder for the target (made once, under $TMPDIR or /tmp, removed when
// the process ends), by its full path.
const char* fuzz_work_dir();
// For the length of one run the current folder is the working folder (or the one named), so
// that the readers that look in the current folder ("rediz.sav", "rediz.map") find their
// inputs there. Between runs it is the folder the process started in: a fuzzing engine reads
// a relative corpus path and writes what it finds there.
struct FuzzRunInDir {
    explicit FuzzRunInDir(const char* path = fuzz_work_dir());
    ~FuzzRunInDir();
    FuzzRunInDir(const FuzzRunInDir&) = delete;
    FuzzRunInDir& operator=(const FuzzRunInDir&) = delete;
    int back;  // the folder the run came from, open
};
// Once per process: a blank screen for targets that draw on the plane.
void fuzz_prepare_plane();
// Writes the input to path (in the working folder); false when it cannot be written.
bool fuzz_write_input(const char* path, const uint8_t* data, size_t size);
bool fuzz_copy_file(const char* from, const char* to);
// Ends the run as a found fault, with the reason on standard error (the input is kept).
[[noreturn]] void fuzz_fail(const char* why);
// A target that runs the game in a forked child calls this in the child first: the child's
// own ending (the game exits when its keys run out) is then not taken for a fault.
void fuzz_forked_child();
