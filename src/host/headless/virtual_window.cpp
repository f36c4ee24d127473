#include "host/headless/virtual_window.h"

#include <cstdio>

#include "host/native/seam.h"
#include "scene/director.h"
#include "scene/window_setup.h"
#include "scene/world.h"
#include "util/gl.h"

namespace {
uint32_t virtualtick = 0;
uint32_t ReadVirtualClock() { return virtualtick; }
}  // namespace

bool VirtualWindow::Open(int width, int height, uint32_t starttick, uint32_t interval, std::string* error,
                         Renderer renderer) {
    if (!context_.Create(width, height, error, renderer)) return false;
    start_ = starttick;
    interval_ = interval;
    virtualtick = starttick;
    // The world was built during start-up; on the virtual clock that moment
    // is the start tick.
    lasttick = starttick;
    viewportwidth = width;
    viewportheight = height;
    if (!CubeMapSupported(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))) {
        std::fprintf(stderr, "vorlune: %s\n", kCubeMapMissingMessage);
        return true;
    }
    if (!SetUpRenderContextWithTextures(width, height)) {
        *error = kTexturesMissingMessage;
        return false;
    }
    return true;
}

uint32_t VirtualWindow::Tick() const { return virtualtick; }

void VirtualWindow::Timer() { TimerAt(start_ + (calls_ + 1) * interval_); }  // unsigned: wraps at 2^32

void VirtualWindow::TimerAt(uint32_t tick) {
    ++calls_;
    virtualtick = tick;
    DrawScene();
}

// The present function is installed by each command; the clock is shared.
void InstallVirtualClock(PresentFunction present) { InstallHostSeam(ReadVirtualClock, present); }
