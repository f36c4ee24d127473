// framework: our screen-saver framework for Windows. It owns the process
// entry, reads the mode from the command line, creates the saver window (full
// screen over every monitor, or a child of the preview window), runs the
// message loop, hides the pointer and closes on input in full-screen mode,
// and runs the settings dialog. The program supplies the three functions
// below and the resources: string 1 (the description) and dialog 2003.
#pragma once
#include <windows.h>

#include "host/common/saver_input.h"
#include "host/win32/resource_ids.h"

LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL WINAPI RegisterDialogClasses(HANDLE instance);

// Every message of the saver window ends here after ScreenSaverProc.
LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

