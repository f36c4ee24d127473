#include "host/win32/framework.h"

#include <cstdlib>

#include "host/win32/saver_args.h"

namespace {
const char kWindowClass[] = "VorluneSaverWindow";

bool preview = false;    // input does not close a preview
bool closing = false;    // from here on the framework keeps input, paint and timers
bool havepointer = false;
bool wasactive = false;  // the saver window has been the active window
bool started = false;    // the first frame timer has reached the saver
POINT firstpointer = {0, 0};

void BeginClosing(HWND window) {
    if (closing) return;
    closing = true;
    PostMessageA(window, WM_CLOSE, 0, 0);
}

bool IsInputOrFrameMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           message == WM_ACTIVATE || message == WM_ACTIVATEAPP || message == WM_NCACTIVATE ||
           message == WM_PAINT || message == WM_TIMER || message == WM_SETCURSOR;
}

// The window procedure the class is registered with: once closing has begun,
// input, activation, paint and timer messages no longer reach the program.
LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER) started = true;
    if (closing && IsInputOrFrameMessage(message)) {
        if (message == WM_SETCURSOR) {
            SetCursor(nullptr);
            return TRUE;
        }
        return DefWindowProcA(window, message, wparam, lparam);
    }
    return ScreenSaverProc(window, message, wparam, lparam);
}

HWND CreateSaverWindow(HINSTANCE instance, HWND parent) {
    WNDCLASSA windowclass = {};
    windowclass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;  // GL wants its own DC
    windowclass.lpfnWndProc = SaverWindowProc;
    windowclass.hInstance = instance;
    windowclass.hCursor = nullptr;  // no pointer over the saver
    windowclass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(VORLUNE_ICON));  // the task switcher's
    windowclass.lpszClassName = kWindowClass;
    if (!RegisterClassA(&windowclass)) return nullptr;

    char title[64] = "Vorlune";
    LoadStringA(instance, VORLUNE_DESCRIPTION_STRING, title, sizeof title);
    if (parent != nullptr) {
        RECT client;
        GetClientRect(parent, &client);
        return CreateWindowExA(0, kWindowClass, title, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                               client.right - client.left, client.bottom - client.top, parent, nullptr, instance,
                               nullptr);
    }
    // The whole virtual screen: every monitor.
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return CreateWindowExA(WS_EX_TOPMOST, kWindowClass, title, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                           x, y, w, h, nullptr, nullptr, instance, nullptr);
}

int RunSaver(HINSTANCE instance, HWND parent) {
    preview = parent != nullptr;
    HWND window = CreateSaverWindow(instance, parent);
    if (window == nullptr) return 1;
    if (!preview) {
        // Hidden only now: an error box shown during the window's creation
        // keeps a pointer to answer it with.
        ShowCursor(FALSE);
        SetForegroundWindow(window);
        SetFocus(window);
    }
    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) return 1;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // A preview whose parent went away before the saver drew a single frame
    // never ran: that is a failure to start, like a parent that was gone.
    if (preview && !started) return 1;
    return int(message.wParam);
}

// The dialog manager wants an INT_PTR result; the program's procedure gives a BOOL.
INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return ScreenSaverConfigureDialog(dialog, message, wparam, lparam);
}

int RunSettings(HINSTANCE instance, HWND owner) {
    RegisterDialogClasses(instance);
    const INT_PTR result =
        DialogBoxParamA(instance, MAKEINTRESOURCEA(VORLUNE_SETTINGS_DIALOG), owner, SettingsDialogProc, 0);
    return result == -1 ? 1 : 0;
}
}  // namespace

LRESULT WINAPI DefScreenSaverProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!preview) {
        switch (message) {
            case WM_SETCURSOR:
                SetCursor(nullptr);
                return TRUE;
            case WM_MOUSEMOVE: {
                POINT now;
                GetCursorPos(&now);
                if (!havepointer) {
                    firstpointer = now;
                    havepointer = true;
                } else if (PointerTravelled(firstpointer.x, firstpointer.y, now.x, now.y)) {
                    BeginClosing(window);
                }
                return 0;
            }
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_XBUTTONDOWN:
            case WM_MOUSEWHEEL:
                BeginClosing(window);
                return 0;
            // Losing activation ends the saver only once its window has been
            // the active one: an error box shown while the window is being
            // made activates the program and, when it closes, deactivates it
            // before the saver window was ever active.
            case WM_ACTIVATEAPP:
                if (wparam == FALSE && wasactive) BeginClosing(window);
                break;
            case WM_ACTIVATE:
                if (LOWORD(wparam) != WA_INACTIVE) wasactive = true;
                else if (wasactive) BeginClosing(window);
                break;
            case WM_SYSCOMMAND:
                if ((wparam & 0xFFF0) == SC_SCREENSAVE) return 0;  // we are the saver already
                break;
            default:
                break;
        }
    }
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // GL paints every pixel
        case WM_CLOSE:
            closing = true;
            DestroyWindow(window);
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const SaverArgs args = ParseSaverCommandLine(GetCommandLineA());
    switch (args.mode) {
        case SaverMode::Password:
            return 0;  // no password support: nothing to change
        case SaverMode::FullScreen:
            return RunSaver(instance, nullptr);
        case SaverMode::Preview: {
            HWND parent = reinterpret_cast<HWND>(args.window);
            if (!args.haswindow || !IsWindow(parent)) return 1;  // no such preview window
            return RunSaver(instance, parent);
        }
        case SaverMode::Settings:
        default: {
            HWND owner = args.haswindow ? reinterpret_cast<HWND>(args.window) : nullptr;
            if (owner == nullptr || !IsWindow(owner)) owner = GetForegroundWindow();
            return RunSettings(instance, owner);
        }
    }
}
