// x11_window: the few questions the XScreenSaver modes ask of X directly:
// does a window exist, what is the root window, how big is a window now,
// what can GL draw into it.
#pragma once
#include <string>

// From now on an X error on any of the process's connections is noted
// (Exists, Size and GlVisual ask with it) and never ends the program. Set
// before SDL starts, so that SDL's own handlers hand on to it.
void KeepXErrorsFromEndingTheProgram();

class X11Windows {
public:
    X11Windows() = default;
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;
    ~X11Windows();

    bool Open(std::string* error);  // connects to $DISPLAY
    unsigned long Root() const;
    bool Exists(unsigned long window);
    bool Size(unsigned long window, int* width, int* height);
    // What the window's own visual gives GL: false if it has none for GL.
    bool GlVisual(unsigned long window, bool* doublebuffer, int* depthbits);

private:
    void* display_ = nullptr;
};
