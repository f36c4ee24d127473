/*
 * Decides, event by event, whether the saver ends: a quit request always ends it, the Root and
 * WindowId modes end on nothing else, a window ends on Escape or q, and full screen ends on input
 * or focus loss.
 */
#include "host/desktop/closing_rules.h"

#include "host/common/saver_input.h"

bool ClosingRules::Ends(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return true;
    if (mode_ == DesktopMode::Root || mode_ == DesktopMode::WindowId) return false;
    if (mode_ == DesktopMode::Window) {
        return event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_q);
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
            return true;
        case SDL_MOUSEMOTION:
            // The first motion only records the starting point; later motion is measured from it.
            if (!havepointer_) {
                havepointer_ = true;
                firstx_ = event.motion.x;
                firsty_ = event.motion.y;
                return false;
            }
            return PointerTravelled(firstx_, firsty_, event.motion.x, event.motion.y);
        case SDL_WINDOWEVENT:
            // Another window raised over the saver takes the focus, as on
            // Windows losing activation ends it.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) hadfocus_ = true;
            // A focus loss before any focus gain is ignored.
            return event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && hadfocus_;
        default:
            return false;
    }
}
