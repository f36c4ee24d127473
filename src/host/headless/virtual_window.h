// virtual_window: the headless stand-in for the saver window. It owns the
// off-screen context and a virtual clock: the world counts as built at tick
// T, and timer message k arrives at T + k * interval (wrapping at 2^32).
#pragma once
#include <cstdint>
#include <string>

#include "host/headless/egl_context.h"
#include "host/native/seam.h"

class VirtualWindow {
public:
    // Creates the context and does what window creation does for the saver:
    // the cube-map check (its failure is reported on stderr and the run goes
    // on, untextured, like the saver), viewport, textures and render state.
    bool Open(int width, int height, uint32_t starttick, uint32_t interval, std::string* error,
              Renderer renderer = Renderer::Fixed);
    // Advances the clock to the next timer message and runs DrawScene.
    void Timer();
    // The next timer message, at the given tick instead of the interval's.
    void TimerAt(uint32_t tick);
    uint32_t Calls() const { return calls_; }
    uint32_t Tick() const;

private:
    EglContext context_;
    uint32_t start_ = 0;
    uint32_t interval_ = 20;
    uint32_t calls_ = 0;
};

// Installs the virtual clock together with a command's present function.
void InstallVirtualClock(PresentFunction present);
