/* x11_target: an X window for the saver to draw into, made with a GL visual
   that lacks what the saver needs, as a careless host might hand over.
     x11_target no-depth        double-buffered, no depth buffer
     x11_target single-buffer   a depth buffer, no double buffer
   Prints the window's id and keeps it up until killed (which destroys it).
   Exit 1 if the display offers no such visual. */
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int nodepth = strcmp(argv[1], "no-depth") == 0;
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) return 1;
    XVisualInfo wanted;
    memset(&wanted, 0, sizeof wanted);
    wanted.screen = DefaultScreen(display);
    int count = 0;
    XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
    XVisualInfo* chosen = NULL;
    for (int i = 0; i < count && chosen == NULL; ++i) {
        int gl = 0, rgba = 0, doublebuffer = 0, depth = 0, red = 0;
        glXGetConfig(display, &visuals[i], GLX_USE_GL, &gl);
        glXGetConfig(display, &visuals[i], GLX_RGBA, &rgba);
        glXGetConfig(display, &visuals[i], GLX_DOUBLEBUFFER, &doublebuffer);
        glXGetConfig(display, &visuals[i], GLX_DEPTH_SIZE, &depth);
        glXGetConfig(display, &visuals[i], GLX_RED_SIZE, &red);
        if (!gl || !rgba || red < 8) continue;
        if (nodepth ? (doublebuffer && depth == 0) : (!doublebuffer && depth >= 16)) chosen = &visuals[i];
    }
    if (chosen == NULL) {
        fprintf(stderr, "x11_target: no %s visual\n", argv[1]);
        return 1;
    }
    const Window root = RootWindow(display, chosen->screen);
    XSetWindowAttributes attributes;
    memset(&attributes, 0, sizeof attributes);
    attributes.colormap = XCreateColormap(display, root, chosen->visual, AllocNone);
    attributes.border_pixel = 0;
    const Window window = XCreateWindow(display, root, 20, 20, 300, 200, 0, chosen->depth, InputOutput,
                                        chosen->visual, CWColormap | CWBorderPixel, &attributes);
    XStoreName(display, window, "vorlune-target");
    XMapWindow(display, window);
    XSync(display, False);
    printf("0x%lx\n", (unsigned long)window);
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
