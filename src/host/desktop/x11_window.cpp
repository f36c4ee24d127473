#include "host/desktop/x11_window.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
bool failed = false;
// A bad window id makes X report an error instead of answering; note it
// rather than let Xlib end the process. Xlib's own handler prints the
// error and exits with 1: a window gone in the middle of a query (ours, or
// SDL's own, seen with SDL2 running on SDL3) would end the saver.
int NoteError(Display*, XErrorEvent*) {
    failed = true;
    return 0;
}
}  // namespace

void KeepXErrorsFromEndingTheProgram() { XSetErrorHandler(NoteError); }

X11Windows::~X11Windows() {
    if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

bool X11Windows::Open(std::string* error) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        *error = "cannot open the X display (is DISPLAY set?)";
        return false;
    }
    KeepXErrorsFromEndingTheProgram();  // the questions below rely on it
    return true;
}

unsigned long X11Windows::Root() const { return DefaultRootWindow(static_cast<Display*>(display_)); }

bool X11Windows::Exists(unsigned long window) {
    int w = 0, h = 0;
    return Size(window, &w, &h);
}

bool X11Windows::Size(unsigned long window, int* width, int* height) {
    auto* display = static_cast<Display*>(display_);
    XSync(display, False);
    failed = false;
    XWindowAttributes attributes;
    const Status ok = XGetWindowAttributes(display, Window(window), &attributes);
    XSync(display, False);
    if (!ok || failed) return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

bool X11Windows::GlVisual(unsigned long window, bool* doublebuffer, int* depthbits) {
    auto* display = static_cast<Display*>(display_);
    XWindowAttributes attributes;
    failed = false;
    if (!XGetWindowAttributes(display, Window(window), &attributes) || failed) return false;
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    if (visual == nullptr) return false;
    int usegl = 0, doubled = 0, depth = 0;
    const bool known = glXGetConfig(display, visual, GLX_USE_GL, &usegl) == 0 &&
                       glXGetConfig(display, visual, GLX_DOUBLEBUFFER, &doubled) == 0 &&
                       glXGetConfig(display, visual, GLX_DEPTH_SIZE, &depth) == 0;
    XFree(visual);
    if (!known || !usegl) return false;
    *doublebuffer = doubled != 0;
    *depthbits = depth;
    return true;
}
