// desktop_host: the saver on SDL2: in a window of its own, full screen, or
// drawing into an X window that XScreenSaver (or anyone) names; and the
// settings dialog. Returns the process exit code.
#pragma once
#include "host/desktop/desktop_options.h"

int RunDesktop(const DesktopOptions& options);

