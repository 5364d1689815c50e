#include "host/speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace {

constexpr double TIMER_CLOCK = 1193182.0;
constexpr int SAMPLE_RATE = 44100;
constexpr int16_t AMPLITUDE = 2400;  // a speaker beep, not a blast

SDL_AudioDeviceID device = 0;
bool opened_subsystem = false;
// Phase step per sample in 1/2^32 of a period; 0 is silence. Written by the program,
// read by the audio thread.
std::atomic<uint32_t> phase_step{0};
uint32_t phase = 0;

void fill_audio(void*, Uint8* stream, int len) {
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    int n = len / static_cast<int>(sizeof(int16_t));
    uint32_t step = phase_step.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i) {
        if (step == 0) {
            out[i] = 0;
            continue;
        }
        phase += step;
        out[i] = (phase & 0x80000000u) ? AMPLITUDE : static_cast<int16_t>(-AMPLITUDE);
    }
    if (step == 0) phase = 0;
}

// Sound libraries complain on standard error when there is no sound card; a silent
// speaker is no fault, and on a terminal the complaint would land on the game's screen.
struct QuietStderr {
    int saved = -1;
    QuietStderr() {
        int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd < 0) return;
        saved = dup(2);
        dup2(null_fd, 2);
        close(null_fd);
    }
    ~QuietStderr() {
        if (saved < 0) return;
        dup2(saved, 2);
        close(saved);
    }
};

}  // namespace

bool speaker_open() {
    if (device != 0) return true;
    QuietStderr quiet;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        opened_subsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // short buffers: a beep starts and stops on time
    want.callback = fill_audio;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        if (opened_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        opened_subsystem = false;
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void speaker_tone(int divisor) {
    if (device == 0) return;
    uint32_t step = 0;
    if (divisor > 0) {
        double hz = TIMER_CLOCK / divisor;
        if (hz < SAMPLE_RATE / 2.0) step = static_cast<uint32_t>(hz / SAMPLE_RATE * 4294967296.0);
    }
    phase_step.store(step, std::memory_order_relaxed);
}

void speaker_close() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    phase_step.store(0);
    if (opened_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened_subsystem = false;
}
