#include "host/desktop/desktop_host.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/texture.h"
#include "host/desktop/settings_dialog.h"
#include "host/desktop/x11_window.h"
#include "host/native/seam.h"
#include "scene/director.h"
#include "scene/window_setup.h"
#include "util/gl.h"

namespace {
constexpr Uint32 kTimerPeriod = 20;  // ms between frames, like the saver's timer
constexpr int kMouseThreshold = 4;   // pixels of travel that end full screen

SDL_Window* window = nullptr;
long presentedframes = 0;
volatile std::sig_atomic_t stopsignal = 0;  // SIGTERM or SIGINT arrived

void NoteStopSignal(int) { stopsignal = 1; }

// Our own handlers, installed whatever the parent left: a shell starts
// background programs with SIGINT ignored, and SDL only handles signals
// that are at their default.
void CatchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

uint32_t SdlTicks() { return SDL_GetTicks(); }
void SwapWindow() {
    SDL_GL_SwapWindow(window);
    ++presentedframes;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "vorlune: %s\n", what.c_str());
    return 1;
}

// Without a named display SDL goes on to try the console's own drivers,
// which can wait a long time; a saver without a display has nothing to do.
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
    // A busy X server now and then refuses a new connection; a screen saver
    // is often started just as something else opens or closes one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
        SDL_Delay(200);
    }
    return false;
}

namespace {
// The window to draw into for --root and --window-id, checked to exist.
bool ForeignWindow(const DesktopOptions& options, X11Windows& x11, unsigned long* id, std::string* error) {
    if (!x11.Open(error)) return false;
    std::string text = options.windowid;
    if (options.mode == DesktopMode::Root) {
        const char* named = std::getenv("XSCREENSAVER_WINDOW");
        if (named == nullptr || *named == '\0') {
            *id = x11.Root();
            return true;
        }
        text = named;
    }
    if (!ParseWindowId(text, id)) {
        *error = "'" + text + "' is not a window id (hexadecimal 0x... or decimal)";
        return false;
    }
    if (!x11.Exists(*id)) {
        *error = "no X window " + text;
        return false;
    }
    return true;
}

bool CreateWindowAndContext(const DesktopOptions& options, unsigned long foreign, std::string* error) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    if (foreign != 0) {
        SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
        window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(foreign));
    } else {
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = options.width, h = options.height;
        SDL_DisplayMode desktop;
        if (options.mode == DesktopMode::FullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            // Sized to the screen as well, so that it covers it even where no
            // window manager carries out the full-screen request.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
            x = y = 0;
            w = desktop.w;
            h = desktop.h;
        } else {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        window = SDL_CreateWindow("Vorlune", x, y, w, h, flags);
    }
    if (window == nullptr) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_CreateContext(window) == nullptr) {
        *error = std::string("no OpenGL context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // the 20 ms timer paces the frames
    return true;
}

// Does this event end the saver? Full screen closes on any key, button or
// real mouse movement; a window on Escape, q or its close button; the
// XScreenSaver modes only on a signal.
bool EndsSaver(const SDL_Event& event, DesktopMode mode, bool* havepointer, int* firstx, int* firsty) {
    if (event.type == SDL_QUIT) return true;
    if (mode == DesktopMode::Root || mode == DesktopMode::WindowId) return false;
    if (mode == DesktopMode::Window) {
        return event.type == SDL_KEYDOWN &&
               (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_q);
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
            return true;
        case SDL_MOUSEMOTION:
            if (!*havepointer) {
                *havepointer = true;
                *firstx = event.motion.x;
                *firsty = event.motion.y;
                return false;
            }
            return std::abs(event.motion.x - *firstx) > kMouseThreshold ||
                   std::abs(event.motion.y - *firsty) > kMouseThreshold;
        default:
            return false;
    }
}
}  // namespace

int RunDesktop(const DesktopOptions& options) {
    if (!DisplayNamed()) return Fail("no display: DISPLAY (or WAYLAND_DISPLAY) is not set");
    LimitVideoDrivers();
    if (options.mode == DesktopMode::Settings) return RunSettingsDialog();

    X11Windows x11;
    unsigned long foreign = 0;
    const bool embedded = options.mode == DesktopMode::Root || options.mode == DesktopMode::WindowId;
    std::string error;
    if (embedded && !ForeignWindow(options, x11, &foreign, &error)) return Fail(error);

    CatchStopSignals();
    if (!StartVideo()) {
        const char* name = std::getenv("DISPLAY");
        return Fail(std::string("cannot open the display ") + (name ? name : "") + " (" + SDL_GetError() + ")");
    }
    if (!CreateWindowAndContext(options, foreign, &error)) {
        SDL_Quit();
        return Fail(error);
    }
    InstallHostSeam(SdlTicks, SwapWindow);
    if (options.mode == DesktopMode::FullScreen) SDL_ShowCursor(SDL_DISABLE);

    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (CubeMapSupported(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))) {
        SetUpRenderContext(width, height);
        if (!TexturesLoaded()) {
            SDL_Quit();
            return Fail("not enough memory for the textures");
        }
    } else {
        // Like the saver: say so once, then go on drawing untextured frames.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", kCubeMapMissingMessage, window);
    }

    bool havepointer = false;
    int firstx = 0, firsty = 0;
    Uint32 nexttimer = SDL_GetTicks() + kTimerPeriod;
    Uint32 fpsstart = SDL_GetTicks();
    long fpsframes = 0;
    for (bool running = true; running && stopsignal == 0;) {
        SDL_Event event;
        const Uint32 now = SDL_GetTicks();
        const int wait = int(nexttimer - now) > 0 ? int(nexttimer - now) : 0;
        if (SDL_WaitEventTimeout(&event, wait)) {
            do {
                if (EndsSaver(event, options.mode, &havepointer, &firstx, &firsty)) running = false;
                if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GL_GetDrawableSize(window, &width, &height);
                    ResizeViewport(width, height);
                }
            } while (SDL_PollEvent(&event));
            continue;
        }
        // A timer tick. Like the system's timer, missed ticks are not queued.
        nexttimer = SDL_GetTicks() + kTimerPeriod;
        if (embedded) {
            int w = 0, h = 0;
            if (!x11.Size(foreign, &w, &h)) break;  // the window is gone: done
            if (w != width || h != height) ResizeViewport(width = w, height = h);
        }
        DrawScene();
        if (options.fps && SDL_GetTicks() - fpsstart >= 1000) {
            const double seconds = (SDL_GetTicks() - fpsstart) / 1000.0;
            std::fprintf(stderr, "vorlune: %.1f frames/s\n", double(presentedframes - fpsframes) / seconds);
            fpsstart = SDL_GetTicks();
            fpsframes = presentedframes;
        }
    }
    SDL_Quit();
    return 0;
}
