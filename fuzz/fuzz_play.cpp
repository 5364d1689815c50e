// The game played from fuzzed keys on the small test scenario; the input's first byte is the
// seed, and at most MAX_KEYS keys follow. The game ends its process when its keys run out, so
// each input runs either in a forked child (the replay-and-mutate driver) or, under a
// coverage-guided engine (REDIZ_FUZZ_IN_PROCESS), in this process: the game's endings come
// back to game_main, the host's own exits (the keys ran out, the time is up) jump back here,
// and each game starts from a fresh World.
// A fault is a run that dies of a signal or of a sanitizer report, or that ends with a status
// the game never uses.
//
// Input bytes are keys: the digits, 'S', 'y' and 'n' stand for themselves, '\r' or '\n' for
// Enter, 0x1B for ESC, ' ' for the space bar, 0x08 for Backspace, 'u' 'd' 'l' 'r' for the
// cursor keys and 'U' 'D' for page up and down; any other byte picks one of these by its value,
// so that mutated inputs stay mostly made of keys the game answers to.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/screen.h"
#include "fuzz/fuzz_target.h"
#include "tables/game_state.h"
#include "game/startup.h"
#include "tables/world.h"
#include "host/host.h"
#include "host/key_script.h"
#include "ui/console.h"

#if REDIZ_FUZZ_IN_PROCESS
#include <csetjmp>

#include "battle/battle_state.h"
#include "commands/turn_menu.h"
#endif

namespace {

constexpr size_t MAX_KEYS = 3000;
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

void prepare_game_dir() {
    const char* data = std::getenv("REDIZ_FUZZ_GAME_DATA");
    if (!data || !*data) fuzz_fail("REDIZ_FUZZ_GAME_DATA names no folder with the small scenario");
    game_dir = std::string(fuzz_work_dir()) + "/game";
    if (mkdir(game_dir.c_str(), 0755) != 0) fuzz_fail("the game folder could not be made");
    for (const char* name : {"REDIZ.INI", "rediz.cg2", "rediz.map"})
        if (!fuzz_copy_file((std::string(data) + "/" + name).c_str(), (game_dir + "/" + name).c_str()))
            fuzz_fail("the small scenario could not be copied");
}

std::string key_script(const uint8_t* data, size_t size) {
    std::string script;
    for (size_t i = 1; i < size && i <= MAX_KEYS; ++i) script += key_for(data[i]);
    return script;
}

// REDIZ_FUZZ_SHOW=1 shows how each game ended, to see where the seeds lead, with a hash of
// its last screen and of the tables: the two ways of running an input must agree on them.
bool showing() { return std::getenv("REDIZ_FUZZ_SHOW") != nullptr; }

void show_end(int status) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    for (int row = 0; row < screen.rows; ++row) {
        char text[SCREEN_COLS * 4 + 1];
        mix(text, static_cast<size_t>(screen_row_utf8(row, text, sizeof text)));
    }
    mix(game.countries, sizeof game.countries);
    mix(game.bushos, sizeof game.bushos);
    mix(&game.year, sizeof game.year);
    mix(&game.month, sizeof game.month);
    std::fprintf(stderr, "game status %d, end %016llx\n", status, static_cast<unsigned long long>(h));
}

// The statuses the game ends with on the small scenario: 0 for a quit or an ending, 3 when
// the keys ran out.
void check_status(int code) {
    if (code != 0 && code != 3 && code != STATUS_TIME_UP) {
        char why[96];
        std::snprintf(why, sizeof why, "the game ended with status %d", code);
        fuzz_fail(why);
    }
}

#if REDIZ_FUZZ_IN_PROCESS

// A game that has waited this often since it last took a key plays on by itself.
constexpr long WAITS_WITHOUT_KEYS = 20000;
long waits_since_key = 0;

std::jmp_buf game_over;
int game_status = 0;

[[noreturn]] void back_from_game(int status) {
    game_status = status;
    std::longjmp(game_over, 1);
}

int play(const uint8_t* data, size_t size) {
    world = World{};  // each game starts from a fresh World, as the first one did
    FuzzRunInDir in_game_dir(game_dir.c_str());
    std::remove("rediz.sav");  // every input starts from the same folder
    std::string script = key_script(data, size);
    if (!headless_host_open_script(script.c_str(), 25, size ? data[0] : 0)) fuzz_fail("the key script was refused");
    waits_since_key = 0;
    hooks.host_exit = back_from_game;
    if (setjmp(game_over) == 0) end_program(game_main("REDIZ.INI"));
    hooks.host_exit = nullptr;
    if (showing()) show_end(game_status);
    return game_status;
}

#else

constexpr int CHILD_SECONDS = 20;

void on_time_up(int) { _exit(STATUS_TIME_UP); }

[[noreturn]] void end_child(int status) {
    show_end(status);
    _exit(status);
}

[[noreturn]] void play_in_child(const uint8_t* data, size_t size) {
    fuzz_forked_child();
    signal(SIGALRM, on_time_up);
    alarm(CHILD_SECONDS);
    if (chdir(game_dir.c_str()) != 0) _exit(70);
    std::remove("rediz.sav");  // every input starts from the same folder
    std::string script = key_script(data, size);
    if (!headless_host_open_script(script.c_str(), 25, size ? data[0] : 0)) _exit(71);
    if (showing()) hooks.host_exit = end_child;
    end_program(game_main("REDIZ.INI"));
}

int play(const uint8_t* data, size_t size) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) fuzz_fail("fork failed");
    if (pid == 0) play_in_child(data, size);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) fuzz_fail("waitpid failed");
    if (WIFSIGNALED(status)) {
        char why[96];
        std::snprintf(why, sizeof why, "the game died of signal %d", WTERMSIG(status));
        fuzz_fail(why);
    }
    return WEXITSTATUS(status);
}

#endif

}  // namespace

#if REDIZ_FUZZ_IN_PROCESS
// The game's key taking and its waits are watched through the host's hooks, so that a game
// which no longer asks for keys is ended after a fixed number of waits, the same on every run
// of the input.
namespace {
void on_taking_key() { waits_since_key = 0; }
void on_waiting(int) {
    if (++waits_since_key > WAITS_WITHOUT_KEYS) back_from_game(STATUS_TIME_UP);
}
[[maybe_unused]] const bool watching = (hooks.taking_key = on_taking_key, hooks.waiting = on_waiting, true);
}  // namespace
#endif

#if REDIZ_FUZZ_IN_PROCESS
// Inputs as long as the key limit from the start: a game goes deeper with every key, and over
// minutes this reaches far more of it than libFuzzer's slowly growing length limit.
extern "C" const char* const* fuzz_target_flags() {
    static const char* const flags[] = {"-max_len=3001", "-len_control=0", nullptr};
    static_assert(MAX_KEYS + 1 == 3001, "the longest input is the seed and the most keys");
    return flags;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (game_dir.empty()) prepare_game_dir();
    check_status(play(data, size));
    return 0;
}
