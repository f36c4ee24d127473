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

#include "assets/images.h"
#include "assets/texture.h"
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
// What a visitor can do about it first, then the technical reason.
constexpr const char* kNoWebGl2Message =
    "Vorlune needs WebGL 2, which this browser does not offer. Open the page in a current browser with hardware "
    "acceleration (graphics acceleration) turned on in its settings; https://get.webgl.org/webgl2/ tells whether a "
    "browser has WebGL 2. (OpenGL ES 3.0 is not available: this browser offers no WebGL 2)";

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
    document.getElementById("starting").hidden = true;
    if (window.Hint) Hint.hide();
    const message = document.getElementById("message");
    message.textContent = UTF8ToString(text);
    message.hidden = false;
});
EM_JS(void, HideMessage, (), { document.getElementById("message").hidden = true; });
// The text the page shows until its first frame.
EM_JS(void, HideStartingText, (), { document.getElementById("starting").hidden = true; });
// The line that says what the page is and how to use it (the page's own script).
EM_JS(void, StartHint, (), { if (window.Hint) Hint.start(); });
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
        *error = kNoWebGl2Message;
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

// --- A lost graphics context ------------------------------------------------
// Browsers take the WebGL context away after a GPU reset, a driver update
// or sleep, and when too many pages hold one. The page cancels the loss, so
// that the browser may give the context back, draws nothing meanwhile, and
// on its return makes every GL object again; the world goes on where its
// clock now is, as after a hidden tab.

bool contextlost = false;
double lostat = 0;  // ms on the page's clock
bool losstold = false;
constexpr double kRestoreWaitMs = 5000;
constexpr const char* kContextLostMessage =
    "The graphics context was lost and has not come back: reload the page to start the saver again";

void RunTestCalls();

// The test mode's loss: the context is taken away as a GPU reset would,
// and asked back once the page has heard of the loss.
EM_JS(void, LoseContextForTest, (), {
    Module.contextLoser = GLctx.getExtension("WEBGL_lose_context");
    Module.contextLoser.loseContext();
});
EM_JS(void, AskForContextBack, (), { setTimeout(() => Module.contextLoser.restoreContext(), 0); });

EM_BOOL ContextLost(int, const void*, void*) {
    contextlost = true;
    lostat = emscripten_get_now();
    if (request.test) AskForContextBack();
    return EM_TRUE;  // cancelled: the browser may give the context back
}

EM_BOOL ContextRestored(int, const void*, void*) {
    std::string error;
    if (!gles::Rebuild(&error)) {
        Fail("the graphics context came back, but the saver cannot start on it: reload the page (" + error + ")",
             request.test);
        return EM_TRUE;
    }
    LoadTextures();
    if (!TexturesLoaded()) {
        Fail(std::string(kTexturesMissingMessage) + ": reload the page", request.test);
        return EM_TRUE;
    }
    contextlost = false;
    if (losstold) HideMessage();
    losstold = false;
    if (request.test) RunTestCalls();
    return EM_TRUE;
}

void ListenForContextLoss() {
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, ContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, ContextRestored);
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
bool drawnonce = false;

// The frames the live page has drawn, for scripts that watch it.
EM_JS(void, CountDrawnFrame, (), { Module.framesDrawn = (Module.framesDrawn || 0) + 1; });

EM_BOOL AnimationFrame(double, void*) {
    if (contextlost) {
        if (!losstold && emscripten_get_now() - lostat > kRestoreWaitMs) {
            ShowMessage(kContextLostMessage);
            losstold = true;
        }
        return EM_TRUE;
    }
    int width = 0, height = 0;
    CanvasSize(&width, &height);
    if (width != drawnwidth || height != drawnheight) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        ResizeViewport(drawnwidth = width, drawnheight = height);
    }
    // The fade the saver begins with comes before any scene has set a
    // projection, so its five frames are black and show nothing: they are
    // drawn within this one animation frame, and the first picture comes
    // five display refreshes sooner. Later fades, which are seen, keep a
    // frame each.
    do {
        DrawScene();
    } while (!drawnonce && state == 0);
    CountDrawnFrame();
    if (!drawnonce) {
        HideStartingText();
        StartHint();
    }
    drawnonce = true;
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
    ListenForContextLoss();
    emscripten_request_animation_frame_loop(AnimationFrame, nullptr);
}

// --- The test mode ----------------------------------------------------------

void PresentTestFrame() {
    vgl::FinishFrame();
    if (++presented == request.frames) keptlast = keeper.Keep(request.width, request.height);
}

// The run's timer messages, from the next one on; a loss the test asked
// for ends this call, and the restored context's handler calls it again.
uint32_t nextcall = 1;
bool lostonce = false;
double totalms = 0, ownms = 0;
unsigned long drawsbefore = 0, primitivesbefore = 0;

void FinishTest() {
    if (!keptlast) return Fail("cannot keep the last frame on the canvas", true);
    keeper.Restore();
    HideStartingText();
    const std::string done = lostonce ? "vorlune: done, the context lost and restored before call " +
                                            std::to_string(request.loseat)
                                      : "vorlune: done";
    if (!request.bench) return SetTitle(done.c_str());
    const double frames = double(request.frames);
    char title[200];
    std::snprintf(title, sizeof title, "%s %.1f ms/frame, %.2f ms in our code, %.0f draw calls for %.0f primitives",
                  done.c_str(), totalms / frames, ownms / frames,
                  double(gles::DrawCalls() - drawsbefore) / frames,
                  double(gles::Primitives() - primitivesbefore) / frames);
    SetTitle(title);
}

void RunTestCalls() {
    for (; presented < request.frames; ++nextcall) {
        if (nextcall == request.loseat && !lostonce) {
            lostonce = true;
            LoseContextForTest();
            return;
        }
        const double start = emscripten_get_now();
        virtualtick = request.starttick + nextcall * 20u;  // unsigned: wraps at 2^32, as render's clock
        DrawScene();
        const double returned = emscripten_get_now();
        if (request.bench) {
            // One pixel read back waits until the frame is drawn.
            unsigned char pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
        ownms += returned - start;
        totalms += emscripten_get_now() - start;
    }
    FinishTest();
}

// The pictures the page carries, each named with the FNV-1a checksum (32
// bits) of its texels, so that a script can hold them against the native
// program's.
void NameTheArt() {
    std::string title = "vorlune: art";
    for (const EmbeddedImage& image : kEmbeddedImages) {
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < image.Bytes(); ++i) hash = (hash ^ uint8_t(image.pixels[i])) * 16777619u;
        char entry[96];
        std::snprintf(entry, sizeof entry, " %s:%08x", image.name, hash);
        title += entry;
    }
    SetTitle(title.c_str());
}

void RunTest() {
    if (request.art) return NameTheArt();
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
    if (request.loseat > 0) ListenForContextLoss();
    drawsbefore = gles::DrawCalls();
    primitivesbefore = gles::Primitives();
    RunTestCalls();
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
