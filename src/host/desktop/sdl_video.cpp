#include "host/desktop/sdl_video.h"

#include <SDL.h>

#include <cstdlib>
#include <initializer_list>

bool DisplayNamed() {
#if defined(__linux__) || defined(__FreeBSD__)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
#else
    return true;
#endif
}

namespace {
// When the named display cannot be opened, SDL would go on to the console's
// drivers, which can wait a long time; only window systems make sense here.
void LimitVideoDrivers() {
#if defined(__linux__) || defined(__FreeBSD__)
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && *chosen != '\0') return;
    const char* x11 = std::getenv("DISPLAY");
    const bool hasx11 = x11 != nullptr && *x11 != '\0';
    SDL_SetHint(SDL_HINT_VIDEODRIVER, hasx11 ? "x11" : "wayland");
#endif
}
}  // namespace

bool StartVideo() {
    LimitVideoDrivers();
    // A screen saver runs because the user is away; it must never be the
    // reason the display stays on or the session does not lock. Left to its
    // default, SDL suspends the X server's screen saver (and DPMS with it),
    // resets the server's idle time every 30 s, asks the desktop's screen
    // saver service for an inhibit and takes a Wayland idle inhibitor.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A busy X server now and then refuses a new connection; a screen saver
    // is often started just as something else opens or closes one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
        SDL_Delay(200);
    }
    return false;
}
