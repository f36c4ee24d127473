// vorlune bench: draws N frames of one scene on the virtual clock, waiting
// for each to finish, and prints the rate. For the tower and smiley scenes it
// skips straight to the fade before the scene and then holds the scene, so
// every measured frame is a frame of that scene. --one-pixel scissors every
// frame to one pixel: the time left is everything but filling pixels.
#include <chrono>
#include <cstdio>
#include <string>

#include "gles/gl_layer.h"
#include "host/headless/commands.h"
#include "host/headless/virtual_window.h"
#include "host/native/options.h"
#include "scene/director.h"
#include "scene/tower_frame.h"
#include "scene/world.h"
#include "util/gl.h"

namespace {
void FinishFrame() { glFinish(); }
}  // namespace

int RunBench(const Arguments& args) {
    int width = 1280, height = 720;
    long long frames = 200;
    std::string scene = "tower";
    bool onepixel = false;
    Renderer renderer = Renderer::Fixed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--reference") {
            referencedrawing = true;
            continue;
        }
        if (option == "--one-pixel") {
            onepixel = true;
            continue;
        }
        if (option.empty() || option[0] != '-') throw UsageError{"bench: unexpected argument '" + option + "'"};
        if (i + 1 >= args.size()) throw UsageError{"bench: " + option + " needs a value"};
        const std::string& value = args[++i];
        if (option == "--size") {
            if (!ParseSize(value, &width, &height)) throw UsageError{"bench: --size takes WxH from 1x1 to 16384x16384, not '" + value + "'"};
        } else if (option == "--frames") {
            if (!ParseCount(value, 100000000, &frames)) throw UsageError{"bench: --frames takes a whole number from 1, not '" + value + "'"};
        } else if (option == "--renderer") {
            if (!ParseRenderer(value, &renderer)) throw UsageError{"bench: --renderer takes fixed or gles, not '" + value + "'"};
        } else if (option == "--scene") {
            if (value != "tower" && value != "smiley" && value != "cycle") throw UsageError{"bench: --scene takes tower, smiley or cycle, not '" + value + "'"};
            scene = value;
        } else {
            throw UsageError{"bench: unknown option '" + option + "'"};
        }
    }

    VirtualWindow window;
    InstallVirtualClock(FinishFrame);
    std::string error;
    if (!window.Open(width, height, 0, 20, &error, renderer)) {
        std::fprintf(stderr, "vorlune: %s\n", error.c_str());
        return 1;
    }
    if (onepixel) {
        // Everything but the filling of pixels: every draw is still set up,
        // transformed and binned, but only one pixel is written.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    if (scene != "cycle") {
        // The last frame of the fade before the scene: the next call sets the
        // scene up and draws its first frame, untimed.
        state = scene == "tower" ? 0 : 2;
        state_i = 4;
        window.Timer();
        holdscene = true;
    }
    const unsigned long drawsbefore = gles::DrawCalls(), primitivesbefore = gles::Primitives();
    const auto start = std::chrono::steady_clock::now();
    for (long long f = 0; f < frames; ++f) window.Timer();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double ms = seconds * 1000.0 / double(frames);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("scene: %s\npath: %s\nsize: %dx%d%s\nframes: %lld\nframes/s: %.1f\nms/frame: %.2f\n", scene.c_str(),
                referencedrawing ? "reference" : "fast", width, height, onepixel ? " (one pixel drawn)" : "", frames,
                1000.0 / ms, ms);
    // The shader renderer gathers primitives into draw calls: how many of
    // each a frame.
    if (renderer == Renderer::Gles)
        std::printf("primitives/frame: %.1f\ndraw calls/frame: %.1f\n",
                    double(gles::Primitives() - primitivesbefore) / double(frames),
                    double(gles::DrawCalls() - drawsbefore) / double(frames));
    return 0;
}
