/*
 * Sets up one EGL display, configuration and context on a Wayland connection, and hands out window
 * surfaces made against that configuration so they share the context. Open must succeed before the
 * other methods. It requires surfaceless contexts, so the context can be current with no surface,
 * and it starts the renderer once the context is current. Close stops the renderer and destroys
 * the context but keeps the display.
 */
#include "host/wayland/egl_on_wayland.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-egl.h>

#include <cstring>
#include <vector>

#include "util/gl.h"

namespace {
// Matches whole space-separated names only. With list "EGL_X_a EGL_X" and name "EGL_X", the first
// hit is followed by '_' and rejected, and the search resumes one byte later. The second hit comes
// after a space and before the end, so it is accepted. A null list gives false.
bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

// A configuration without alpha: with alpha the compositor would blend the
// picture over the desktop, and the scene clears to alpha 0. Depth and
// stencil live in the union picture's own buffers.
EGLConfig OpaqueConfig(EGLDisplay display, EGLint renderable) {
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, renderable, EGL_RED_SIZE, 8,
                             EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    // The first call, with no array, only counts matches. Sizes in the list are minimums, so the
    // matches can include configs with alpha or deeper channels, which the loop below rejects.
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count < 1) return nullptr;
    std::vector<EGLConfig> configs(size_t(count), nullptr);
    eglChooseConfig(display, wanted, configs.data(), count, &count);
    for (EGLConfig config : configs) {
        // Alpha starts at -1, so a config whose query fails is not taken as alpha-free.
        EGLint alpha = -1, red = 0;
        eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &alpha);
        eglGetConfigAttrib(display, config, EGL_RED_SIZE, &red);
        if (alpha == 0 && red == 8) return config;
    }
    return nullptr;
}
}  // namespace

bool EglOnWayland::Open(wl_display* connection, Renderer renderer, std::string* error) {
    const bool gles = renderer == Renderer::Gles;
    const char* clientextensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getplatformdisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!HasExtension(clientextensions, "EGL_EXT_platform_wayland") || getplatformdisplay == nullptr) {
        *error = "this EGL cannot draw on Wayland (install Mesa's libegl-mesa0)";
        return false;
    }
    EGLDisplay display = getplatformdisplay(EGL_PLATFORM_WAYLAND_EXT, connection, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        *error = "cannot start EGL on the Wayland connection";
        return false;
    }
    // Stored before the remaining checks, so Close, which returns early while display_ is null,
    // still tears down what a failed Open left.
    display_ = display;
    // Needed because MakeCurrent(nullptr) binds the context with EGL_NO_SURFACE, which is how the
    // scene draws without any output's surface.
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        *error = "EGL lacks surfaceless contexts (EGL_KHR_surfaceless_context)";
        return false;
    }
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        *error = gles ? "OpenGL ES 3.0 is not available: EGL offers no OpenGL ES" : "EGL offers no desktop OpenGL";
        return false;
    }
    config_ = OpaqueConfig(display, gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT);
    if (config_ == nullptr) {
        *error = gles ? "OpenGL ES 3.0 is not available: no EGL window configuration for it with RGB 8"
                      : "no EGL window configuration with RGB 8 for OpenGL";
        return false;
    }
    // For the fixed-function renderer no version or profile: Mesa then
    // gives its compatibility profile, which keeps the fixed-function
    // pipeline.
    const EGLint es3[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context_ = eglCreateContext(display, config_, EGL_NO_CONTEXT, gles ? es3 : nullptr);
    if (context_ == EGL_NO_CONTEXT) {
        // Kept as nullptr, so Close skips destroying a context that was never made.
        context_ = nullptr;
        *error = gles ? "OpenGL ES 3.0 is not available: EGL cannot create its context" : "cannot create an OpenGL context";
        return false;
    }
    if (!MakeCurrent(nullptr)) {
        *error = "cannot make the OpenGL context current";
        return false;
    }
    std::string why;
    if (!vgl::UseRenderer(renderer, &why)) {
        *error = "OpenGL ES 3.0 is not available: " + why;
        return false;
    }
    return true;
}

void EglOnWayland::Close() {
    if (display_ == nullptr) return;
    if (context_ != nullptr) {
        // Made current again so the renderer's teardown runs with a context; only then is the
        // context unbound and destroyed.
        MakeCurrent(nullptr);
        vgl::StopRenderer();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // The display is left initialised, as the headless one is: terminating
    // it unloads the driver, after which leak checkers can no longer tell
    // its leftovers from ours. The process ends right after.
    display_ = config_ = context_ = nullptr;
}

void* EglOnWayland::CreateSurface(wl_egl_window* window) {
    EGLSurface surface = eglCreateWindowSurface(display_, config_, reinterpret_cast<EGLNativeWindowType>(window), nullptr);
    if (surface == EGL_NO_SURFACE) return nullptr;
    // The swap interval applies to the surface current with the context, so the new surface is
    // bound once to set it to 0, then the context goes back to surfaceless. If binding fails, the
    // surface is still returned without the interval set.
    if (eglMakeCurrent(display_, surface, surface, context_)) eglSwapInterval(display_, 0);
    MakeCurrent(nullptr);
    return surface;
}

void EglOnWayland::DestroySurface(void* surface) {
    if (surface != nullptr) eglDestroySurface(display_, surface);
}

bool EglOnWayland::MakeCurrent(void* surface) {
    EGLSurface target = surface != nullptr ? surface : EGL_NO_SURFACE;
    return eglMakeCurrent(display_, target, target, context_) == EGL_TRUE;
}

bool EglOnWayland::Swap(void* surface) { return eglSwapBuffers(display_, surface) == EGL_TRUE; }
