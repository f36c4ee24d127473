// egl_context: an off-screen OpenGL compatibility context on Mesa's
// surfaceless EGL platform: RGBA 8 bits, depth 24 or more, stencil 8, drawn
// into a pbuffer of the requested size. Needs no display.
#pragma once
#include <string>

class EglContext {
public:
    EglContext() = default;
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;
    ~EglContext() { Destroy(); }

    // Creates the context and makes it current; on failure says why.
    bool Create(int width, int height, std::string* error);
    // Releases everything; safe to call twice. Call it before exit starts:
    // Mesa tears itself down in its own exit handlers.
    void Destroy();

private:
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
};
