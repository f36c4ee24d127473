// saver_args: reads the screen-saver command line the display settings and
// Explorer use: /s, /p <HWND>, /p:<HWND>, /c, /c:<HWND>, /a, or nothing; in
// either case and with - as well as /. Portable, so it is tested natively.
#pragma once
#include <cstdint>

enum class SaverMode {
    Settings,    // /c, no argument, or anything we do not understand
    FullScreen,  // /s
    Preview,     // /p <HWND>
    Password,    // /a: changing a password, which this saver does not support
};

struct SaverArgs {
    SaverMode mode = SaverMode::Settings;
    uintptr_t window = 0;      // the HWND given after /p or /c, if any
    bool haswindow = false;    // a window number was given and well formed
    bool recognised = true;    // false: an argument we did not understand
};

// `arguments` is the command line after the program's own name.
SaverArgs ParseSaverArgs(const char* arguments);
// The whole command line as the system gives it, the program's own name
// first (quoted when its path holds spaces).
SaverArgs ParseSaverCommandLine(const char* commandline);
