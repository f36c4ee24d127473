// embedded_window: the X window that the XScreenSaver modes draw into
// (--window-id, XSCREENSAVER_WINDOW, or the root window): that it exists,
// that the GL surface made on it can serve the saver, its size as it
// changes, and whether it is gone.
#pragma once
#include <string>

#include "host/desktop/x11_window.h"

class EmbeddedWindow {
public:
    // id 0 means the root window. False, with the reason, if there is no
    // display or no such window.
    bool Open(unsigned long id, const std::string& named, std::string* error);
    unsigned long Id() const { return id_; }
    // False, with the reason, when the window's own visual gives GL no
    // double buffer or no depth buffer: the saver would draw a wrong
    // picture into it (GL would answer for the context, not the window).
    bool VisualServes(std::string* error);
    // The window's size now; false once the window is gone.
    bool Size(int* width, int* height) { return x11_.Size(id_, width, height); }

private:
    X11Windows x11_;
    unsigned long id_ = 0;
};
