#include "host/desktop/sdl_video.h"

#include <SDL.h>

#include <cstdlib>
#include <initializer_list>

namespace {
// True when any of the environment variables is set and not empty; off
// Linux and the BSDs there is always a window system.
bool AnySet(std::initializer_list<const char*> names) {
#if defined(__linux__) || defined(__FreeBSD__)
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
#else
    (void)names;
    return true;
#endif
}
}  // namespace

bool DisplayNamed() { return AnySet({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}); }

bool X11DisplayNamed() { return AnySet({"DISPLAY", "SDL_VIDEODRIVER"}); }

namespace {
// X11 only, unless the user names a driver: SDL's Wayland driver (2.26,
// Debian 12's) can crash in its keyboard handling when the focus comes back
// with a key held, and the full screen in a Wayland session has a host of
// its own; the window and the settings there run on XWayland. Left to
// itself, SDL would also go on to the console's drivers where no display
// opens, which can wait a long time.
void LimitVideoDrivers() {
#if defined(__linux__) || defined(__FreeBSD__)
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && *chosen != '\0') return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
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
