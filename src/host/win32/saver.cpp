// The saver's side of the framework: the window procedure that sets up GL
// on creation and draws a frame on every timer message, the settings dialog
// and the (empty) class registration. Also the host seam: the tick count and
// the buffer swap.
// clang-format off
#include <windows.h>
#include <objbase.h>   // needs windows.h first
#include <shellapi.h>
// clang-format on

#include "host/win32/framework.h"
#include "scene/director.h"
#include "scene/host.h"
#include "scene/window_setup.h"
#include "scene/world.h"
#include "util/gl.h"

#ifndef VORLUNE_DONATE_URL
#error "VORLUNE_DONATE_URL is set by the build"
#endif

namespace {
HDC devicecontext = nullptr;  // the saver window's own DC (CS_OWNDC), kept for its life

// A new buffer holds whatever the driver left in that memory, and the first
// fade frames draw nothing over it (no projection yet): both buffers are made
// black, so that whichever one a buffer-exchanging swap shows first is black.
void ClearBothBuffers() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SwapBuffers(devicecontext);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
}  // namespace

uint32_t TickCount() { return GetTickCount(); }

void PresentFrame() { SwapBuffers(devicecontext); }

LRESULT WINAPI ScreenSaverProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lparam);
            viewportwidth = creation->cx;
            viewportheight = creation->cy;

            PIXELFORMATDESCRIPTOR format = {};
            format.nSize = sizeof format;  // 40
            format.nVersion = 1;
            format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
            format.iPixelType = PFD_TYPE_RGBA;
            format.cColorBits = 24;
            format.cDepthBits = 32;
            devicecontext = GetDC(window);
            SetPixelFormat(devicecontext, ChoosePixelFormat(devicecontext, &format), &format);
            wglMakeCurrent(devicecontext, wglCreateContext(devicecontext));
            SetTimer(window, 0, 20, nullptr);
            ClearBothBuffers();

            if (!CubeMapSupported(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))) {
                MessageBoxA(nullptr, kCubeMapMissingMessage, "Error", MB_OK);
                return 1;  // the window stays and the timer runs on, untextured
            }
            ShowWindow(window, SW_SHOW);
            SetUpRenderContext(viewportwidth, viewportheight);
            break;
        }
        case WM_TIMER:
            DrawScene();
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            break;
        default:
            break;
    }
    return DefScreenSaverProc(window, message, wparam, lparam);
}

BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
        case IDCANCEL:
            EndDialog(dialog, 1);
            return TRUE;
        case VORLUNE_DONATE_BUTTON: {
            // The shell may hand the address to a COM server, so COM is
            // initialised on this thread first, as the shell asks.
            const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
            // A fixed address from the build; nothing from outside reaches it.
            ShellExecuteA(nullptr, "open", VORLUNE_DONATE_URL, nullptr, nullptr, SW_SHOWNORMAL);
            if (SUCCEEDED(com)) CoUninitialize();
            EndDialog(dialog, 1);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }
