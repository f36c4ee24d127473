// sdl_video: starting SDL's video for the desktop program's windows (the
// saver's and the settings dialog's), on a window system only.
#pragma once

// True when a window system is named (DISPLAY, WAYLAND_DISPLAY or
// SDL_VIDEODRIVER): without one SDL would try the console's drivers, which
// can wait a long time, and a saver has nothing to draw on.
bool DisplayNamed();
// True when an X display is named (DISPLAY, or SDL_VIDEODRIVER for a driver
// of the user's choice): SDL's windows run on X11 only.
bool X11DisplayNamed();

// SDL's video on the named window system, with a few tries: false (and
// SDL_GetError) if it cannot start. The session's idle, power and lock
// rules are left alone: no suspend of its screen saver, no inhibit.
bool StartVideo();
