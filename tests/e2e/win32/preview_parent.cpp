// preview_parent: stands in for the display settings' preview pane. It makes
// a window, starts the saver in preview mode inside it, keeps it up for a
// while (the test takes screenshots meanwhile), destroys it, and reports
// whether the saver then ended by itself.
//   preview_parent.exe SAVER.scr space|colon SECONDS [WxH]
// WxH is the parent's client size (default: that of a 320x240 window).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcA(window, message, wparam, lparam);
}

void Pump(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    while (GetTickCount() < end) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(10);
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: preview_parent SAVER.scr space|colon SECONDS [WxH]\n");
        return 2;
    }
    int width = 320, height = 240;  // the whole window's size
    if (argc == 5) {
        RECT client = {0, 0, 0, 0};
        if (std::sscanf(argv[4], "%ldx%ld", &client.right, &client.bottom) != 2) return 2;
        AdjustWindowRect(&client, WS_OVERLAPPEDWINDOW, FALSE);
        width = client.right - client.left;
        height = client.bottom - client.top;
    }
    WNDCLASSA windowclass = {};
    windowclass.lpfnWndProc = ParentProc;
    windowclass.hInstance = GetModuleHandleA(nullptr);
    windowclass.lpszClassName = "PreviewParent";
    RegisterClassA(&windowclass);
    HWND parent = CreateWindowExA(0, "PreviewParent", "Preview parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, width,
                                  height, nullptr, nullptr, windowclass.hInstance, nullptr);
    Pump(300);

    const std::string handle = std::to_string(reinterpret_cast<uintptr_t>(parent));
    std::string command = std::string("\"") + argv[1] + "\" " +
                          (std::string(argv[2]) == "colon" ? "/p:" + handle : "/p " + handle);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("cannot start the saver\n");
        return 1;
    }
    std::printf("parent %s\n", handle.c_str());
    std::fflush(stdout);
    Pump(DWORD(std::atoi(argv[3])) * 1000);

    DestroyWindow(parent);
    Pump(100);
    const DWORD waited = WaitForSingleObject(process.hProcess, 8000);
    if (waited != WAIT_OBJECT_0) {
        std::printf("saver still running after its parent was destroyed\n");
        TerminateProcess(process.hProcess, 9);
        return 1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("saver exit %lu\n", static_cast<unsigned long>(code));
    return code == 0 ? 0 : 1;
}
