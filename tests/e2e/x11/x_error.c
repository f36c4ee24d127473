/* x_error: a preload library for the tests that makes the program's X
   connection report an error while it draws, as a window gone in the
   middle of a query does (seen under SDL2 on SDL3: "Resource id in failed
   request"). At the fifth buffer swap it asks, on a connection of its own,
   for the attributes of a window that does not exist; Xlib hands the
   BadWindow error to the process's error handler, which is Xlib's own,
   ending the process with 1, unless the program has put one in its place.
     LD_PRELOAD=libx_error.so vorlune --size 320x200 */
#define _GNU_SOURCE
typedef struct SDL_Window SDL_Window; /* all this library needs of SDL */
#include <X11/Xlib.h>
#include <dlfcn.h>

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*) = NULL;
    static int swaps = 0;
    if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (++swaps == 5) {
        Display* display = XOpenDisplay(NULL);
        if (display != NULL) {
            XWindowAttributes attributes;
            XGetWindowAttributes(display, (Window)0x1fffffe, &attributes);
            XSync(display, False);
            XCloseDisplay(display);
        }
    }
    real(window);
}
