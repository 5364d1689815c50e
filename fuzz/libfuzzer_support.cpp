// What the libFuzzer builds of the targets add to them: the sanitizers' settings, and the
// place for what the engine finds. Between runs the current folder is the one the engine
// started in, but a fault ends a run inside the target's working folder, which goes away:
// unless told otherwise the engine writes the failing input to the folder it started in.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// A target may name flags of its own that apply unless the command line gives them (play,
// a key a byte, wants long inputs from the start: libFuzzer would otherwise keep for a long
// time to the length of the longest seed). A list ending in nullptr.
extern "C" __attribute__((weak)) const char* const* fuzz_target_flags();

namespace {
bool given(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<std::string> added;
    char cwd[4096];
    if (!given(*argc, *argv, "-artifact_prefix=") && !given(*argc, *argv, "-exact_artifact_path=") &&
        getcwd(cwd, sizeof cwd))
        added.push_back(std::string("-artifact_prefix=") + cwd + "/");
    for (const char* const* f = fuzz_target_flags ? fuzz_target_flags() : nullptr; f && *f; ++f)
        if (!given(*argc, *argv, std::string(*f, std::strchr(*f, '=') + 1).c_str())) added.push_back(*f);
    if (added.empty()) return 0;
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    for (std::string& a : added) args.insert(args.begin() + 1, a.data());
    *argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    *argv = args.data();
    return 0;
}
