// window_probe: waits for a top-level window with the given title and
// prints its child controls, one line each: class, text, identifier.
//   window_probe.exe TITLE
#include <windows.h>

#include <cstdio>

namespace {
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
    for (int tries = 0; tries < 300; ++tries) {
        if (HWND window = FindWindowA(nullptr, argv[1])) {
            std::printf("found|%s\n", argv[1]);
            EnumChildWindows(window, PrintChild, 0);
            return 0;
        }
        Sleep(100);
    }
    std::printf("no window titled %s\n", argv[1]);
    return 1;
}
