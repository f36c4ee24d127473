// window_probe: waits for a top-level window with the given title to have
// its child controls, and prints them, one line each: class, text, identifier.
//   window_probe.exe TITLE
//   window_probe.exe --cursor    prints "cursor showing" or "cursor hidden"
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    char cls[64] = "", text[128] = "";
    GetClassNameA(child, cls, sizeof cls);
    GetWindowTextA(child, text, sizeof text);
    std::printf("%s|%s|%d\n", cls, text, GetDlgCtrlID(child));
    return TRUE;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    if (std::string(argv[1]) == "--cursor") {
        CURSORINFO info = {};
        info.cbSize = sizeof info;
        if (!GetCursorInfo(&info)) return 1;
        std::printf("cursor %s\n", (info.flags & CURSOR_SHOWING) != 0 ? "showing" : "hidden");
        return 0;
    }
    for (int tries = 0; tries < 300; ++tries) {
        HWND window = FindWindowA(nullptr, argv[1]);
        int children = 0;
        if (window != nullptr) EnumChildWindows(window, CountChild, reinterpret_cast<LPARAM>(&children));
        if (children > 0) {  // the dialog manager adds the controls after the window
            std::printf("found|%s\n", argv[1]);
            EnumChildWindows(window, PrintChild, 0);
            return 0;
        }
        Sleep(100);
    }
    std::printf("no window titled %s\n", argv[1]);
    return 1;
}
