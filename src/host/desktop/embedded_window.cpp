/*
 * Binds an X11Windows connection to one window, the given id or the root window for 0, and checks
 * that it exists. Open must succeed first: VisualServes and Size ask about id_ through the
 * connection it opens.
 */
#include "host/desktop/embedded_window.h"


bool EmbeddedWindow::Open(unsigned long id, const std::string& named, std::string* error) {
    if (!x11_.Open(error)) return false;
    id_ = id != 0 ? id : x11_.Root();
    if (!x11_.Exists(id_)) {
        *error = "no X window " + named;
        return false;
    }
    return true;
}

bool EmbeddedWindow::VisualServes(std::string* error) {
    bool doublebuffer = false;
    int depthbits = 0;
    if (!x11_.GlVisual(id_, &doublebuffer, &depthbits)) {
        *error = "the window's visual does not support OpenGL (give a window with a GL visual)";
        return false;
    }
    if (!doublebuffer) {
        *error = "the window's visual has no double buffer (give a window with a double-buffered GL visual)";
        return false;
    }
    // A visual without a depth buffer reports 0 here and is refused, as is one with 8 bits.
    if (depthbits < 16) {
        *error = "the window's visual has a depth buffer of " + std::to_string(depthbits) +
                 " bits (give a window with a GL visual with a depth buffer)";
        return false;
    }
    return true;
}
