// screen_cover: the one rectangle that covers every display, for the full
// screen saver on X11 and on Wayland (as the Windows saver covers the whole
// virtual screen).
// Plain arithmetic on rectangles; no SDL.
#pragma once
#include <vector>

struct ScreenRect {
    int x, y, w, h;  // pixels; x and y may be negative (a display left of or above the primary one)
};

// The smallest rectangle holding all of them; {0, 0, 0, 0} for none.
ScreenRect CoveringRect(const std::vector<ScreenRect>& displays);
