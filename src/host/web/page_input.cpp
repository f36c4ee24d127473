#include "host/web/page_input.h"

#include "host/common/saver_input.h"

void PageInput::FullScreenChanged(bool fullscreen) {
    fullscreen_ = fullscreen;
    // The pointer's first place in full screen is where travel counts from:
    // going full screen itself moves it in the page's coordinates.
    pointerseen_ = false;
}

PageAction PageInput::Key(const std::string& key, bool command) {
    if (fullscreen_) return PageAction::LeaveFullScreen;
    return !command && (key == "f" || key == "F") ? PageAction::EnterFullScreen : PageAction::None;
}

PageAction PageInput::Click() { return fullscreen_ ? PageAction::LeaveFullScreen : PageAction::EnterFullScreen; }

PageAction PageInput::Wheel() { return fullscreen_ ? PageAction::LeaveFullScreen : PageAction::None; }

PageAction PageInput::PointerMoved(int x, int y) {
    if (!fullscreen_) return PageAction::None;
    if (!pointerseen_) {
        pointerseen_ = true;
        firstx_ = x;
        firsty_ = y;
        return PageAction::None;
    }
    return PointerTravelled(firstx_, firsty_, x, y) ? PageAction::LeaveFullScreen : PageAction::None;
}
