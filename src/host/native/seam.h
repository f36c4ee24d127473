// seam: the native program's side of the host seam. Whichever mode runs
// (headless renderer, desktop window) installs its clock and its present.
#pragma once
#include <cstdint>

using TickFunction = uint32_t (*)();
using PresentFunction = void (*)();

// Until a mode installs its own, the clock reads 0 and presenting does
// nothing; the world is built against that clock during static start-up.
void InstallHostSeam(TickFunction tick, PresentFunction present);
