#include "host/native/seam.h"

#include "scene/host.h"

namespace {
// Constant-initialised, so they are valid while the world is being built.
TickFunction tickfunction = nullptr;
PresentFunction presentfunction = nullptr;
}  // namespace

void InstallHostSeam(TickFunction tick, PresentFunction present) {
    tickfunction = tick;
    presentfunction = present;
}

uint32_t TickCount() { return tickfunction != nullptr ? tickfunction() : 0; }

void PresentFrame() {
    if (presentfunction != nullptr) presentfunction();
}
