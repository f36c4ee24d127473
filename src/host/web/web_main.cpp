// The saver in a web page: the world and the shader renderer on WebGL 2,
// driven by the browser's animation frames, or, in the test mode, a run of
// frames on the virtual clock drawn at once (page_request.h).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gles/gl_layer.h"
#include "host/web/frame_keeper.h"
#include "host/web/page_events.h"
#include "host/web/page_request.h"
#include "scene/director.h"
#include "scene/host.h"
#include "scene/window_setup.h"
#include "scene/world.h"
#include "util/gl.h"

namespace {
constexpr const char* kCanvas = "#canvas";

// The page's clock, or the virtual clock in the test mode.
bool virtualclock = false;
uint32_t virtualtick = 0;

// The test mode's run.
PageRequest request;
long long presented = 0;
FrameKeeper keeper;
bool keptlast = false;

EM_JS(char*, PageQuery, (), {
    const text = location.search;
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});
EM_JS(void, SetTitle, (const char* text), { document.title = UTF8ToString(text); });
// The error in the page itself, where the canvas would be.
EM_JS(void, ShowMessage, (const char* text), {
    const message = document.getElementById("message");
    message.textContent = UTF8ToString(text);
    message.hidden = false;
});
EM_JS(int, DrawingBufferMatches, (int width, int height), {
    return GLctx.drawingBufferWidth == width && GLctx.drawingBufferHeight == height;
});
EM_JS(void, SetCanvasCssSize, (double width, double height), {
    Module.canvas.style.width = width + "px";
    Module.canvas.style.height = height + "px";
});

void Fail(const std::string& message, bool test) {
    std::fprintf(stderr, "vorlune: %s\n", message.c_str());
    ShowMessage(message.c_str());
    if (test) SetTitle(("vorlune: error: " + message).c_str());
}

// A WebGL 2 context on the canvas, as the saver's window has: no alpha (the
// page behind must not show through), depth, no multisampling (as the
// headless renderer's frames), and a drawing buffer that keeps the last
// frame, which the fades blend over.
bool CreateContext(std::string* error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        *error = "OpenGL ES 3.0 is not available: this browser offers no WebGL 2";
        return false;
    }
    std::string why;
    if (!vgl::UseRenderer(Renderer::Gles, &why)) {
        *error = "OpenGL ES 3.0 is not available: " + why;
        return false;
    }
    return true;
}

// What the saver does at window creation. A missing cube map is said and
// the saver goes on untextured, as it does once its box is dismissed;
// WebGL 2 always has cube maps, so that does not happen in a browser.
bool SetUpCanvas(int width, int height, bool test, std::string* error) {
    if (!CubeMapSupported(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))) {
        if (test) {
            *error = kCubeMapMissingMessage;
            return false;
        }
        Fail(kCubeMapMissingMessage, false);
        ResizeViewport(width, height);
        return true;
    }
    if (!SetUpRenderContextWithTextures(width, height)) {
        *error = kTexturesMissingMessage;
        return false;
    }
    return true;
}

// --- The live page --------------------------------------------------------

// The canvas's size in device pixels, from its size on the page.
void CanvasSize(int* width, int* height) {
    double cssw = 0, cssh = 0;
    emscripten_get_element_css_size(kCanvas, &cssw, &cssh);
    const double ratio = emscripten_get_device_pixel_ratio();
    *width = std::max(1, int(std::lround(cssw * ratio)));
    *height = std::max(1, int(std::lround(cssh * ratio)));
}

int drawnwidth = 0, drawnheight = 0;

EM_BOOL AnimationFrame(double, void*) {
    int width = 0, height = 0;
    CanvasSize(&width, &height);
    if (width != drawnwidth || height != drawnheight) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        ResizeViewport(drawnwidth = width, drawnheight = height);
    }
    DrawScene();
    return EM_TRUE;
}

void PlayLive() {
    std::string error;
    if (!CreateContext(&error)) return Fail(error, false);
    CanvasSize(&drawnwidth, &drawnheight);
    emscripten_set_canvas_element_size(kCanvas, drawnwidth, drawnheight);
    lasttick = TickCount();
    if (!SetUpCanvas(drawnwidth, drawnheight, false, &error)) return Fail(error, false);
    ListenForPageInput();
    emscripten_request_animation_frame_loop(AnimationFrame, nullptr);
}

// --- The test mode ----------------------------------------------------------

void PresentTestFrame() {
    vgl::FinishFrame();
    if (++presented == request.frames) keptlast = keeper.Keep(request.width, request.height);
}

void RunTest() {
    std::string error;
    virtualclock = true;
    virtualtick = request.starttick;
    emscripten_set_canvas_element_size(kCanvas, request.width, request.height);
    const double ratio = emscripten_get_device_pixel_ratio();
    SetCanvasCssSize(request.width / ratio, request.height / ratio);
    if (!CreateContext(&error)) return Fail(error, true);
    if (!DrawingBufferMatches(request.width, request.height)) {
        char text[96];
        std::snprintf(text, sizeof text, "the browser cannot draw %dx%d frames", request.width, request.height);
        return Fail(text, true);
    }
    // The world was built when the page loaded; on the virtual clock that
    // moment is the start tick, as for the headless renderer.
    lasttick = request.starttick;
    viewportwidth = request.width;
    viewportheight = request.height;
    if (!SetUpCanvas(request.width, request.height, true, &error)) return Fail(error, true);

    double total = 0, own = 0;  // ms
    const unsigned long drawsbefore = gles::DrawCalls(), primitivesbefore = gles::Primitives();
    for (uint32_t calls = 1; presented < request.frames; ++calls) {
        const double start = emscripten_get_now();
        virtualtick = request.starttick + calls * 20u;  // unsigned: wraps at 2^32, as render's clock
        DrawScene();
        const double returned = emscripten_get_now();
        if (request.bench) {
            // One pixel read back waits until the frame is drawn.
            unsigned char pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
        own += returned - start;
        total += emscripten_get_now() - start;
    }
    if (!keptlast) return Fail("cannot keep the last frame on the canvas", true);
    keeper.Restore();
    if (!request.bench) return SetTitle("vorlune: done");
    const double frames = double(request.frames);
    char title[160];
    std::snprintf(title, sizeof title, "vorlune: done %.1f ms/frame, %.2f ms in our code, %.0f draw calls for %.0f primitives",
                  total / frames, own / frames, double(gles::DrawCalls() - drawsbefore) / frames,
                  double(gles::Primitives() - primitivesbefore) / frames);
    SetTitle(title);
}
}  // namespace

uint32_t TickCount() { return virtualclock ? virtualtick : uint32_t(std::llround(emscripten_get_now())); }

void PresentFrame() {
    if (virtualclock) PresentTestFrame();
    else vgl::FinishFrame();  // the browser shows the canvas when the animation frame returns
}

int main() {
    char* query = PageQuery();
    std::string error;
    const bool valid = ParsePageRequest(query, &request, &error);
    std::free(query);
    if (!valid) {
        Fail(error, true);
        return 0;
    }
    if (request.test) RunTest();
    else PlayLive();
    return 0;
}
