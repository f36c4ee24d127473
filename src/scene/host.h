// host: the seam between the portable scene and whatever owns the window.
// The scene reads time and presents frames only through these two functions;
// each executable (the Windows saver, the native program, a test) defines them.
#pragma once
#include <cstdint>

// The millisecond tick count; wraps around at 2^32.
uint32_t TickCount();

// Presents the frame just drawn (a buffer swap, or a read-back to a file).
void PresentFrame();
