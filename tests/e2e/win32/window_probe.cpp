// window_probe: waits for a top-level window with the given title to have
// its child controls, and prints them, one line each: class, text, identifier.
//   window_probe.exe TITLE
//   window_probe.exe --cursor    prints "cursor showing" or "cursor hidden"
//   window_probe.exe --command TITLE ID   sends WM_COMMAND ID, as a control would,
//                                         and prints "open" or "closed" after it
//   window_probe.exe --close TITLE        posts what the close box sends (SC_CLOSE)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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
    if (argc >= 3 && (std::string(argv[1]) == "--command" || std::string(argv[1]) == "--close")) {
        HWND window = FindWindowA(nullptr, argv[2]);
        if (window == nullptr) {
            std::printf("no window titled %s\n", argv[2]);
            return 1;
        }
        if (std::string(argv[1]) == "--close") return PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
        if (argc != 4) return 2;
        // Sent, not posted: it returns once the dialog has handled the
        // command. The dialog's thread takes the second message only from
        // its message loop, which first destroys a dialog that the command
        // ended; so afterwards the window is there only if it stayed open.
        SendMessageA(window, WM_COMMAND, WPARAM(std::atoi(argv[3])), 0);
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 30000, &ignored);
        std::printf("%s\n", IsWindow(window) ? "open" : "closed");
        return 0;
    }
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
