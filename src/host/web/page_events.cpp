/*
 * Registers Emscripten callbacks on the window for keys, clicks, the wheel and pointer motion, and
 * on the document for full-screen changes. Each callback passes its event to one file-level
 * PageInput and turns the PageAction it returns into a browser full-screen request or exit.
 * Full-screen changes update that input's state and show or hide the pointer.
 */
#include "host/web/page_events.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "host/web/page_input.h"

namespace {
PageInput input;

// Called inside the browser's own event handler, so that the request
// counts as the user's: browsers grant full screen to nothing else.
EM_JS(void, RequestFullScreen, (), {
    const canvas = Module.canvas;
    if (canvas.requestFullscreen) canvas.requestFullscreen().catch(() => {});
});
EM_JS(void, ExitFullScreen, (), {
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
});
// An empty cursor style falls back to the page's own cursor; "none" hides it.
EM_JS(void, ShowPointer, (int shown), { Module.canvas.style.cursor = shown ? "" : "none"; });

// Returning EM_TRUE tells Emscripten the event was handled, which stops the browser's default
// action for it; events that lead to no action keep the browser's default.
EM_BOOL Act(PageAction action) {
    if (action == PageAction::EnterFullScreen) RequestFullScreen();
    else if (action == PageAction::LeaveFullScreen) ExitFullScreen();
    return action != PageAction::None ? EM_TRUE : EM_FALSE;
}

EM_BOOL KeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    // Control, Alt and Meta are merged into one flag, since PageInput treats them alike.
    return Act(input.Key(event->key, event->ctrlKey || event->altKey || event->metaKey));
}
EM_BOOL Click(int, const EmscriptenMouseEvent*, void*) { return Act(input.Click()); }
EM_BOOL Wheel(int, const EmscriptenWheelEvent*, void*) { return Act(input.Wheel()); }
EM_BOOL MouseMove(int, const EmscriptenMouseEvent* event, void*) {
    // The browser's fractional CSS coordinates are truncated to whole pixels.
    return Act(input.PointerMoved(int(event->clientX), int(event->clientY)));
}
EM_BOOL FullScreenChange(int, const EmscriptenFullscreenChangeEvent* event, void*) {
    input.FullScreenChanged(event->isFullscreen != 0);
    ShowPointer(!input.FullScreen());
    // The change itself is the browser's, so the event is not claimed.
    return EM_FALSE;
}
}  // namespace

void ListenForPageInput() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, KeyDown);
    emscripten_set_click_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, Click);
    emscripten_set_wheel_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, Wheel);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, MouseMove);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, FullScreenChange);
}
