// egl_context: an off-screen context on Mesa's surfaceless EGL platform:
// RGBA 8 bits, depth 24 or more, stencil 8, drawn into a pbuffer of the
// requested size. Needs no display. For the fixed-function renderer an
// OpenGL compatibility context; for the shader renderer an OpenGL ES 3.0
// one, with the shader layer started on it.
#pragma once
#include <string>

#include "util/gl.h"

class EglContext {
public:
    EglContext() = default;
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;
    ~EglContext() { Destroy(); }

    // Creates the context and makes it current; on failure says why.
    bool Create(int width, int height, std::string* error, Renderer renderer = Renderer::Fixed);
    // Releases everything; safe to call twice. Call it before exit starts:
    // Mesa tears itself down in its own exit handlers.
    void Destroy();

private:
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
};
