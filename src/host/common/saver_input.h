// saver_input: what counts as the user touching the mouse, for every host
// that closes the saver on input (the Windows saver, the desktop program's
// full screen on X11 and on Wayland). Plain constants; no windowing header.
#pragma once

// Mouse travel, in pixels on either axis from where the pointer first was,
// that ends a full-screen saver; smaller jitter does not.
constexpr int kMouseThreshold = 4;

// True when a pointer now at (x, y), first seen at (firstx, firsty), has
// travelled far enough to end the saver.
constexpr bool PointerTravelled(int firstx, int firsty, int x, int y) {
    return (x - firstx > kMouseThreshold || firstx - x > kMouseThreshold) ||
           (y - firsty > kMouseThreshold || firsty - y > kMouseThreshold);
}
