// What the libFuzzer builds of the targets add to them: the sanitizers' settings, and the
// place for what the engine finds. Between runs the current folder is the one the engine
// started in, but a fault ends a run inside the target's working folder, which goes away:
// unless told otherwise the engine writes the failing input to the folder it started in.
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// A target whose inputs are worth more when long (play: a key a byte) names its longest
// input; libFuzzer would otherwise keep to the length of the longest seed.
extern "C" __attribute__((weak)) size_t fuzz_target_max_len();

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
    if (fuzz_target_max_len && !given(*argc, *argv, "-max_len="))
        added.push_back("-max_len=" + std::to_string(fuzz_target_max_len()));
    if (added.empty()) return 0;
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    for (std::string& a : added) args.insert(args.begin() + 1, a.data());
    *argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    *argv = args.data();
    return 0;
}
