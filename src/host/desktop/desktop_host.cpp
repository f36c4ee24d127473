// The saver on SDL2: the window (its own, full screen over every display, or
// an X window handed over), the GL context, the host seam, and the loop of
// 20 ms timer ticks. The closing rules, the embedded window, the frame-rate
// line and the start of SDL's video live in files of their own.
#include "host/desktop/desktop_host.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/common/stop_signals.h"
#include "host/desktop/closing_rules.h"
#include "host/desktop/embedded_window.h"
#include "host/common/frame_rate.h"
#include "host/common/screen_cover.h"
#include "host/desktop/sdl_video.h"
#include "host/desktop/settings_dialog.h"
#include "host/native/seam.h"
#include "scene/director.h"
#include "scene/window_setup.h"
#include "util/gl.h"

namespace {
constexpr Uint32 kTimerPeriod = 20;  // ms between frames, like the saver's timer

SDL_Window* window = nullptr;
long presentedframes = 0;

uint32_t SdlTicks() { return SDL_GetTicks(); }
void SwapWindow() {
    vgl::FinishFrame();
    SDL_GL_SwapWindow(window);
    ++presentedframes;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "vorlune: %s\n", what.c_str());
    return 1;
}

// Every display, as one rectangle: the full-screen window covers them all.
ScreenRect AllDisplays() {
    std::vector<ScreenRect> displays;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(d, &bounds) == 0) displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return CoveringRect(displays);
}

bool CreateWindowAndContext(const DesktopOptions& options, unsigned long foreign, std::string* error) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The shader renderer asks for OpenGL ES 3.0 (through GLX's ES profile
    // or EGL, as SDL finds them); the fixed-function one for a
    // compatibility context.
    const bool gles = options.renderer == Renderer::Gles;
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    }
    if (foreign != 0) {
        SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
        window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(foreign));
    } else if (options.mode == DesktopMode::FullScreen) {
        // One borderless window over the union of the displays, placed and
        // sized by hand, so that it covers them all even where no window
        // manager carries out a full-screen request. On one display the
        // full-screen request is made as well, for window managers that
        // would keep their panels above a plain window.
        const ScreenRect all = AllDisplays();
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
        if (SDL_GetNumVideoDisplays() == 1) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow("Vorlune", all.x, all.y, all.w, all.h, flags);
    } else {
        window = SDL_CreateWindow("Vorlune", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    }
    if (window == nullptr) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_CreateContext(window) == nullptr) {
        *error = std::string(gles ? "OpenGL ES 3.0 is not available: " : "no OpenGL context: ") + SDL_GetError();
        return false;
    }
    std::string why;
    if (!vgl::UseRenderer(options.renderer, &why)) {
        *error = "OpenGL ES 3.0 is not available: " + why;
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // the 20 ms timer paces the frames
    return true;
}

// What window creation does for the saver: the cube-map check, viewport,
// textures and render state. Its one error is a modal box where a person
// sits in front of the window; the XScreenSaver modes, which nobody
// answers, say it on stderr and go on untextured, as the saver does once
// its box is dismissed.
// Either way the viewport follows the window: a context made on a window
// handed over starts with whatever viewport the driver chose.
bool SetUpWindow(bool embedded, int width, int height, std::string* error) {
    if (!CubeMapSupported(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))) {
        if (embedded)
            std::fprintf(stderr, "vorlune: %s\n", kCubeMapMissingMessage);
        else
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", kCubeMapMissingMessage, window);
        ResizeViewport(width, height);
        return true;
    }
    if (!SetUpRenderContextWithTextures(width, height)) {
        *error = kTexturesMissingMessage;
        return false;
    }
    return true;
}
}  // namespace

int RunDesktop(const DesktopOptions& options) {
    if (!DisplayNamed()) return Fail("no display: DISPLAY (or WAYLAND_DISPLAY) is not set");
    if (!X11DisplayNamed())
        return Fail("no X display: in a Wayland session only --fullscreen runs without XWayland (DISPLAY is not set)");
    KeepXErrorsFromEndingTheProgram();
    if (options.mode == DesktopMode::Settings) return RunSettingsDialog();

    const bool embedded = options.mode == DesktopMode::Root || options.mode == DesktopMode::WindowId;
    EmbeddedWindow target;
    std::string error;
    if (embedded && !(target.Open(options.windowid, options.windowname, &error) && target.VisualServes(&error)))
        return Fail(error);

    // SDL handles only signals left at their default; ours come first.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchStopSignals();
    if (!StartVideo()) {
        const char* name = std::getenv("DISPLAY");
        return Fail(std::string("cannot open the display ") + (name ? name : "") + " (" + SDL_GetError() + ")");
    }
    const bool made = CreateWindowAndContext(options, embedded ? target.Id() : 0, &error);
    int width = 0, height = 0;
    if (made) SDL_GL_GetDrawableSize(window, &width, &height);
    if (!made || !SetUpWindow(embedded, width, height, &error)) {
        vgl::StopRenderer();
        SDL_Quit();
        return Fail(error);
    }
    InstallHostSeam(SdlTicks, SwapWindow);
    if (options.mode == DesktopMode::FullScreen) SDL_ShowCursor(SDL_DISABLE);

    ClosingRules closing(options.mode);
    FrameRateLine fps(options.fps, SDL_GetTicks());
    Uint32 nexttimer = SDL_GetTicks() + kTimerPeriod;
    for (bool running = true; running && !StopSignalArrived();) {
        SDL_Event event;
        const Uint32 now = SDL_GetTicks();
        const int wait = int(nexttimer - now) > 0 ? int(nexttimer - now) : 0;
        if (SDL_WaitEventTimeout(&event, wait)) {
            do {
                if (closing.Ends(event)) running = false;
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
            if (!target.Size(&w, &h)) break;  // the window is gone: done
            if (w != width || h != height) ResizeViewport(width = w, height = h);
        }
        DrawScene();
        fps.Note(presentedframes, SDL_GetTicks());
    }
    vgl::StopRenderer();
    SDL_Quit();
    return 0;
}
