// egl_on_wayland: one OpenGL context on the compositor's connection, and a
// window surface per output. The context is made current without a surface
// while the scene draws (into the union picture) and with each output's
// surface in turn to hand that output its part. For the fixed-function
// renderer a desktop OpenGL compatibility context; for the shader renderer
// OpenGL ES 3.0. Depends on EGL and wayland-egl.
#pragma once
#include <string>

#include "gles/renderer.h"

struct wl_display;
struct wl_egl_window;

class EglOnWayland {
public:
    EglOnWayland() = default;
    EglOnWayland(const EglOnWayland&) = delete;
    EglOnWayland& operator=(const EglOnWayland&) = delete;
    ~EglOnWayland() { Close(); }

    // Display, configuration and context, current without a surface; on
    // failure says why.
    bool Open(wl_display* display, Renderer renderer, std::string* error);
    void Close();

    // A window surface that never waits for the compositor's frame pacing
    // (the 20 ms timer paces the frames); nullptr on failure.
    void* CreateSurface(wl_egl_window* window);
    void DestroySurface(void* surface);
    // nullptr: current without a surface.
    bool MakeCurrent(void* surface);
    bool Swap(void* surface);

private:
    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
};
