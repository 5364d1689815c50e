// The SDL library is opened when the first SDL function is called, not when the program
// starts: the headless and terminal hosts never call one, and linking SDL at start-up would
// map it and the forty-odd libraries it needs (display, sound servers, codecs) into every run,
// which was half of a headless run's memory and most of its start-up time. The functions the
// hosts use are defined here under SDL's own names and forward to the library; when it cannot
// be opened they fail as SDL itself reports a failure, and the window host is then not
// available.
#include <SDL.h>
#include <dlfcn.h>

namespace {

void* library() {
    static void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <typename Fn>
Fn find(const char* name) {
    void* lib = library();
    return lib ? reinterpret_cast<Fn>(dlsym(lib, name)) : nullptr;
}

}  // namespace

// One forwarding function: its return type, name, parameters, arguments, and the result
// given when the library or the function is missing. `params` is a parameter list, which
// parentheses around it would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define SDL_FORWARD(ret, name, params, args, missing)             \
    extern "C" ret SDLCALL name params {                          \
        using Fn = ret(SDLCALL*) params;                          \
        static Fn fn = find<Fn>(#name);                           \
        if (!fn) return missing;                                  \
        return fn args;                                           \
    }
#define SDL_FORWARD_VOID(name, params, args)                      \
    extern "C" void SDLCALL name params {                         \
        using Fn = void(SDLCALL*) params;                         \
        static Fn fn = find<Fn>(#name);                           \
        if (fn) fn args;                                          \
    }
// NOLINTEND(bugprone-macro-parentheses)

SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
SDL_FORWARD(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)
SDL_FORWARD_VOID(SDL_QuitSubSystem, (Uint32 flags), (flags))
SDL_FORWARD_VOID(SDL_Quit, (void), ())
SDL_FORWARD(const char*, SDL_GetError, (void), (), "the SDL library (libSDL2-2.0.so.0) cannot be opened")
SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)

SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
            (title, x, y, w, h, flags), nullptr)
SDL_FORWARD_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
SDL_FORWARD_VOID(SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))
SDL_FORWARD_VOID(SDL_SetWindowMinimumSize, (SDL_Window * window, int min_w, int min_h), (window, min_w, min_h))
SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
SDL_FORWARD(int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect), (display, rect), -1)
SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
SDL_FORWARD_VOID(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SDL_FORWARD_VOID(SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
SDL_FORWARD_VOID(SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))
SDL_FORWARD_VOID(SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))

SDL_FORWARD(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
            (window, index, flags), nullptr)
SDL_FORWARD_VOID(SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
SDL_FORWARD(int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h), -1)
SDL_FORWARD(int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
            (renderer, r, g, b, a), -1)
SDL_FORWARD(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
SDL_FORWARD(int, SDL_RenderDrawLine, (SDL_Renderer * renderer, int x1, int y1, int x2, int y2),
            (renderer, x1, y1, x2, y2), -1)
SDL_FORWARD(int, SDL_RenderCopy,
            (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst),
            (renderer, texture, src, dst), -1)
SDL_FORWARD_VOID(SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
SDL_FORWARD(int, SDL_RenderReadPixels,
            (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
            (renderer, rect, format, pixels, pitch), -1)

SDL_FORWARD(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
            (renderer, format, access, w, h), nullptr)
SDL_FORWARD_VOID(SDL_DestroyTexture, (SDL_Texture * texture), (texture))
SDL_FORWARD(int, SDL_UpdateTexture, (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
            (texture, rect, pixels, pitch), -1)

SDL_FORWARD(SDL_Surface*, SDL_CreateRGBSurfaceWithFormat, (Uint32 flags, int w, int h, int depth, Uint32 format),
            (flags, w, h, depth, format), nullptr)
SDL_FORWARD_VOID(SDL_FreeSurface, (SDL_Surface * surface), (surface))
SDL_FORWARD(SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode), nullptr)
SDL_FORWARD(SDL_RWops*, SDL_RWFromMem, (void* mem, int size), (mem, size), nullptr)
SDL_FORWARD(int, SDL_SaveBMP_RW, (SDL_Surface * surface, SDL_RWops* dst, int freedst), (surface, dst, freedst), -1)

SDL_FORWARD(int, SDL_WaitEvent, (SDL_Event * event), (event), 0)
SDL_FORWARD(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)
SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
SDL_FORWARD_VOID(SDL_StartTextInput, (void), ())

SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
            (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
             int allowed_changes),
            (device, iscapture, desired, obtained, allowed_changes), 0)
SDL_FORWARD_VOID(SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
SDL_FORWARD_VOID(SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
