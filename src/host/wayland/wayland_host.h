// wayland_host: the saver full screen in a Wayland session, on the
// compositor's own protocols rather than SDL: a surface over every output
// (see output_surface), one picture of the outputs' union drawn once a tick
// (union_picture), ended by any input (seat_input), SIGTERM or SIGINT.
// Never takes an idle inhibitor: the session's idle daemon keeps counting.
// Returns the process exit code: 0 when ended, 1 with one line on stderr
// when it cannot start or the compositor goes away.
#pragma once
#include "gles/renderer.h"

// True when WAYLAND_DISPLAY names a compositor: the full screen then runs here.
bool WaylandSessionNamed();

// `fps`: the --fps line on stderr about once a second.
int RunWayland(Renderer renderer, bool fps);
