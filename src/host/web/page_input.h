// page_input: when the page goes full screen and when it leaves, as the
// saver ends on input. Out of full screen a click or the F key asks for it;
// in full screen a key, a click, the wheel, or the pointer travelling past
// the saver's threshold from where it was first seen asks to leave. The
// state follows the browser's own reports, since it may refuse a request or
// leave by itself (Escape). No browser header here, so that it is tested natively.
#pragma once
#include <string>

enum class PageAction { None, EnterFullScreen, LeaveFullScreen };

class PageInput {
public:
    // The browser says the page is (or is no longer) in full screen.
    void FullScreenChanged(bool fullscreen);
    bool FullScreen() const { return fullscreen_; }

    // `key` as the browser names it (KeyboardEvent.key: "f", "F", "Shift");
    // `command` when Control, Alt or Meta is held: out of full screen such
    // a key is the browser's (Ctrl+F finds), not ours.
    PageAction Key(const std::string& key, bool command);
    PageAction Click();
    PageAction Wheel();
    // The pointer at (x, y), in CSS pixels.
    PageAction PointerMoved(int x, int y);

private:
    bool fullscreen_ = false;
    bool pointerseen_ = false;
    int firstx_ = 0, firsty_ = 0;
};
