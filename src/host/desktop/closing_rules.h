// closing_rules: which events end the saver, by mode. A window closes on
// Escape, q or its close button; full screen on any key, button or wheel, a
// mouse movement beyond the threshold, or losing the focus it had; the
// XScreenSaver modes only on a signal (XScreenSaver decides when they end).
#pragma once
#include <SDL.h>

#include "host/desktop/desktop_options.h"

class ClosingRules {
public:
    explicit ClosingRules(DesktopMode mode) : mode_(mode) {}
    bool Ends(const SDL_Event& event);

private:
    DesktopMode mode_;
    bool havepointer_ = false;  // where the pointer was first seen
    int firstx_ = 0, firsty_ = 0;
    bool hadfocus_ = false;  // losing focus counts only once the window had it
};
