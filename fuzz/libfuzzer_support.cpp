// What the libFuzzer builds of the targets add to them: the sanitizers' settings, and the
// place for what the engine finds. Between runs the current folder is the one the engine
// started in, but a fault ends a run inside the target's working folder, which goes away:
// unless told otherwise the engine writes the failing input to the folder it started in.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0 ||
            std::strncmp((*argv)[i], "-exact_artifact_path=", 21) == 0)
            return 0;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return 0;
    static std::string prefix = std::string("-artifact_prefix=") + cwd + "/";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, prefix.data());
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}
