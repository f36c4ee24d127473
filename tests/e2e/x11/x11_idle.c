/* x11_idle: prints how long the X server has seen no input, in
 * milliseconds, as the server's screen saver, DPMS and idle-based lockers
 * count it (the MIT-SCREEN-SAVER extension's idle time). A program that
 * resets that time keeps the monitors on and the session unlocked. */
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "x11_idle: cannot open the display\n");
        return 1;
    }
    int event_base = 0;
    int error_base = 0;
    if (!XScreenSaverQueryExtension(display, &event_base, &error_base)) {
        fprintf(stderr, "x11_idle: the server has no MIT-SCREEN-SAVER extension\n");
        return 1;
    }
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (info == NULL || !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
        fprintf(stderr, "x11_idle: the server did not say its idle time\n");
        return 1;
    }
    printf("%lu\n", info->idle);
    XFree(info);
    XCloseDisplay(display);
    return 0;
}
