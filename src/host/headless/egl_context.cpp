#include "host/headless/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "util/gl.h"

namespace {
// Mesa creates a pbuffer's storage when it is first drawn to, and when that
// allocation fails it draws nothing, silently. Clearing to magenta and
// reading a far corner back tells a surface with memory from one without.
bool SurfaceHasStorage(int width, int height) {
    while (glGetError() != GL_NO_ERROR) {
    }
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char corner[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    const bool drawn = glGetError() == GL_NO_ERROR && corner[0] == 255 && corner[1] == 0 && corner[2] == 255;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);  // back to GL's initial state
    glClear(GL_COLOR_BUFFER_BIT);
    return drawn;
}
// Whether the address space holds `bytes` more: reserved and given back at
// once, with no memory touched.
bool AddressSpaceFor(uint64_t bytes) {
    if (bytes > SIZE_MAX) return false;
    void* reserved = mmap(nullptr, size_t(bytes), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) return false;
    munmap(reserved, size_t(bytes));
    return true;
}
}  // namespace

void EglContext::Destroy() {
    if (display_ == nullptr) return;
    vgl::StopRenderer();
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != nullptr) eglDestroyContext(display_, context_);
    if (surface_ != nullptr) eglDestroySurface(display_, surface_);
    // The display is the process's one surfaceless display and is left
    // initialised: terminating it unloads the driver, after which its
    // leftovers can no longer be told apart from ours by leak checkers.
    display_ = surface_ = context_ = nullptr;
}

bool EglContext::Create(int width, int height, std::string* error, Renderer renderer) {
    const bool gles = renderer == Renderer::Gles;
    const char* clientextensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientextensions == nullptr || std::strstr(clientextensions, "EGL_MESA_platform_surfaceless") == nullptr) {
        *error = "no EGL with the surfaceless platform (install Mesa's libegl-mesa0)";
        return false;
    }
    auto getplatformdisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getplatformdisplay == nullptr) {
        *error = "EGL lacks eglGetPlatformDisplayEXT";
        return false;
    }
    EGLDisplay display = getplatformdisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        *error = "cannot initialise the surfaceless EGL display";
        return false;
    }
    display_ = display;
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        *error = gles ? "OpenGL ES 3.0 is not available: EGL offers no OpenGL ES" : "EGL offers no desktop OpenGL";
        return false;
    }
    const EGLint renderable = gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, renderable,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
        *error = gles ? "OpenGL ES 3.0 is not available: no EGL configuration for it with RGBA 8, depth 24 and stencil 8"
                      : "no EGL configuration with RGBA 8, depth 24 and stencil 8";
        return false;
    }
    // Mesa allocates the surface when it is first drawn, and where memory
    // runs out then, LLVM inside the driver can throw through its C code,
    // which ends the program (seen once, on a busy machine under an
    // address-space limit). So the room is looked for first: the surface's
    // colour, depth and stencil (8 bytes a pixel) and 256 MiB for the
    // driver's own work.
    if (!AddressSpaceFor(uint64_t(width) * uint64_t(height) * 8 + (uint64_t(256) << 20))) {
        *error = "not enough memory for " + std::to_string(width) + "x" + std::to_string(height) + " frames";
        return false;
    }
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display, config, size);
    if (surface_ == EGL_NO_SURFACE) {
        surface_ = nullptr;
        *error = "cannot create an off-screen surface of " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // For the fixed-function renderer no version or profile: Mesa then
    // gives its compatibility profile, which keeps the fixed-function
    // pipeline.
    const EGLint es3[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, gles ? es3 : nullptr);
    if (context_ == EGL_NO_CONTEXT) {
        context_ = nullptr;
        *error = gles ? "OpenGL ES 3.0 is not available: EGL cannot create its context" : "cannot create an OpenGL context";
        return false;
    }
    if (!eglMakeCurrent(display, surface_, surface_, context_)) {
        *error = "cannot make the OpenGL context current";
        return false;
    }
    if (!SurfaceHasStorage(width, height)) {
        *error = "not enough memory for " + std::to_string(width) + "x" + std::to_string(height) + " frames";
        return false;
    }
    std::string why;
    if (!vgl::UseRenderer(renderer, &why)) {
        *error = "OpenGL ES 3.0 is not available: " + why;
        return false;
    }
    return true;
}
