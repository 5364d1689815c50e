// The game played from fuzzed keys on the small test scenario. Every input runs in a forked
// child, since the game ends its process when the keys run out; the child gets the input's
// first byte as its seed and at most MAX_KEYS keys. A fault is a child that dies of a signal
// or of a sanitizer report, or that ends with a status the game never uses.
//
// Input bytes are keys: the digits, 'S', 'y' and 'n' stand for themselves, '\r' or '\n' for
// Enter, 0x1B for ESC, ' ' for the space bar, 0x08 for Backspace, 'u' 'd' 'l' 'r' for the
// cursor keys and 'U' 'D' for page up and down; any other byte picks one of these by its value,
// so that mutated inputs stay mostly made of keys the game answers to.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_target.h"
#include "game/startup.h"
#include "host/host.h"
#include "host/key_script.h"
#include "ui/console.h"

namespace {

constexpr size_t MAX_KEYS = 3000;
constexpr int CHILD_SECONDS = 20;
constexpr int STATUS_TIME_UP = 79;  // a game that plays on by itself (all countries delegated)

const char* const key_table[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "<enter>", "<enter>",
                                 "<esc>", "<space>", "<bs>", "S", "y", "n", "<up>", "<down>",
                                 "<left>", "<right>", "<pgup>", "<pgdn>", "1", "2", "<enter>"};
constexpr int KEY_KINDS = sizeof key_table / sizeof key_table[0];

const char* key_for(uint8_t b) {
    switch (b) {
        case '\r': case '\n': return "<enter>";
        case 0x1B: return "<esc>";
        case ' ': return "<space>";
        case 0x08: return "<bs>";
        case 'S': return "S";
        case 'y': return "y";
        case 'n': return "n";
        case 'u': return "<up>";
        case 'd': return "<down>";
        case 'l': return "<left>";
        case 'r': return "<right>";
        case 'U': return "<pgup>";
        case 'D': return "<pgdn>";
        default: break;
    }
    if (b >= '0' && b <= '9') return key_table[b == '0' ? 9 : b - '1'];
    return key_table[b % KEY_KINDS];
}

std::string game_dir;
long time_ups = 0;

void prepare_game_dir() {
    const char* data = std::getenv("REDIZ_FUZZ_GAME_DATA");
    if (!data || !*data) fuzz_fail("REDIZ_FUZZ_GAME_DATA names no folder with the small scenario");
    game_dir = std::string(fuzz_work_dir()) + "/game";
    std::string cmd = "mkdir -p '" + game_dir + "' && cp '" + data + "'/REDIZ.INI '" + data + "'/rediz.cg2 '" +
                      data + "'/rediz.map '" + game_dir + "'/";
    if (std::system(cmd.c_str()) != 0) fuzz_fail("the small scenario could not be copied");
}

void on_time_up(int) { _exit(STATUS_TIME_UP); }

[[noreturn]] void play(const uint8_t* data, size_t size) {
    fuzz_forked_child();
    signal(SIGALRM, on_time_up);
    alarm(CHILD_SECONDS);
    if (chdir(game_dir.c_str()) != 0) _exit(70);
    std::string script;
    for (size_t i = 1; i < size && i <= MAX_KEYS; ++i) script += key_for(data[i]);
    if (!headless_host_open_script(script.c_str(), 25, size ? data[0] : 0)) _exit(71);
    end_program(game_main("REDIZ.INI"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (game_dir.empty()) prepare_game_dir();
    std::remove((game_dir + "/rediz.sav").c_str());  // every input starts from the same folder
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) fuzz_fail("fork failed");
    if (pid == 0) play(data, size);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) fuzz_fail("waitpid failed");
    char why[96];
    if (WIFSIGNALED(status)) {
        std::snprintf(why, sizeof why, "the game died of signal %d", WTERMSIG(status));
        fuzz_fail(why);
    }
    int code = WEXITSTATUS(status);
    // REDIZ_FUZZ_SHOW=1 shows how each child ended, to see where the seeds lead.
    if (std::getenv("REDIZ_FUZZ_SHOW")) std::fprintf(stderr, "child status %d\n", code);
    if (code == STATUS_TIME_UP) {
        ++time_ups;
        return 0;
    }
    // 0: quit or an ending; 3: the keys ran out. Nothing else is right on the small scenario.
    if (code != 0 && code != 3) {
        std::snprintf(why, sizeof why, "the game ended with status %d", code);
        fuzz_fail(why);
    }
    return 0;
}
