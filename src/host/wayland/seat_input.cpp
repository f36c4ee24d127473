/*
 * Turns one Wayland seat's input events into the single flag ended. The seat listener creates a
 * keyboard, pointer or touch proxy when the compositor reports that capability, and drops it when
 * the capability goes. Each device's listener sets ended on a key press, a button, a wheel step or
 * a touch down. Pointer positions become layout coordinates through the shared list of outputs,
 * which is searched on every position event.
 */
#include "host/wayland/seat_input.h"

#include <unistd.h>
#include <wayland-client.h>

#include <cmath>

#include "host/common/saver_input.h"

namespace {
SeatInput* Of(void* data) { return static_cast<SeatInput*>(data); }

void SeatCapabilities(void* data, wl_seat*, uint32_t capabilities) { Of(data)->Capabilities(capabilities); }
void SeatName(void*, wl_seat*, const char*) {}
// Each listener is zeroed, then its events set by name: a newer libwayland
// may add events at the end (1.23 added one to the pointer's), which stay
// null (they come only to versions newer than we bind) and break no build.
const wl_seat_listener kSeatListener = [] {
    wl_seat_listener l{};
    l.capabilities = SeatCapabilities;
    l.name = SeatName;
    return l;
}();

// The keymap's file descriptor is the client's once received, and it is closed at once because
// keys are never translated, only seen as pressed.
void KeyMap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }  // any key will do
void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}  // held keys do not count
void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
// Only presses count, so releasing a key that was already down when the keyboard arrived does not
// end the saver.
void Key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) Of(data)->ended = true;
}
void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener = [] {
    wl_keyboard_listener l{};
    l.keymap = KeyMap;
    l.enter = KeyboardEnter;
    l.leave = KeyboardLeave;
    l.key = Key;
    l.modifiers = Modifiers;
    l.repeat_info = RepeatInfo;
    return l;
}();

// The cursor can only be set with the serial of the latest enter, so it is hidden here; the entry
// point also becomes the first sighting if there is none yet.
void PointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    Of(data)->pointersurface = surface;
    Of(data)->HidePointer(serial);
    Of(data)->PointerAt(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void PointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) { Of(data)->pointersurface = nullptr; }
// Motion carries no surface, so the one remembered at enter is used; after a leave it is null and
// PointerAt ignores the event.
void PointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    Of(data)->PointerAt(Of(data)->pointersurface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}
void PointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) Of(data)->ended = true;
}
void PointerAxis(void* data, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) { Of(data)->ended = true; }
void PointerFrame(void*, wl_pointer*) {}
void AxisSource(void*, wl_pointer*, uint32_t) {}
void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void AxisDiscrete(void* data, wl_pointer*, uint32_t, int32_t) { Of(data)->ended = true; }
const wl_pointer_listener kPointerListener = [] {
    wl_pointer_listener l{};
    l.enter = PointerEnter;
    l.leave = PointerLeave;
    l.motion = PointerMotion;
    l.button = PointerButton;
    l.axis = PointerAxis;
    l.frame = PointerFrame;
    l.axis_source = AxisSource;
    l.axis_stop = AxisStop;
    l.axis_discrete = AxisDiscrete;  // the wheel in 120ths and its direction: versions 8 and 9, not asked for
    return l;
}();

void TouchDown(void* data, wl_touch*, uint32_t, uint32_t, wl_surface*, int32_t, wl_fixed_t, wl_fixed_t) {
    Of(data)->ended = true;
}
void TouchUp(void*, wl_touch*, uint32_t, uint32_t, int32_t) {}
void TouchMotion(void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {}
void TouchFrame(void*, wl_touch*) {}
void TouchCancel(void*, wl_touch*) {}
const wl_touch_listener kTouchListener = [] {
    wl_touch_listener l{};
    l.down = TouchDown;
    l.up = TouchUp;
    l.motion = TouchMotion;
    l.frame = TouchFrame;
    l.cancel = TouchCancel;  // shape and orientation: version 6, not asked for
    return l;
}();

// Releases a device where the compositor understands it (seat version 3),
// else only forgets the proxy.
template <typename Device>
void Drop(Device** device, void (*release)(Device*), void (*destroy)(Device*), bool canrelease) {
    // A null device does nothing, and the pointer is cleared afterwards, so dropping a device
    // twice does nothing the second time.
    if (*device == nullptr) return;
    (canrelease ? release : destroy)(*device);
    *device = nullptr;
}
}  // namespace

SeatInput::SeatInput(uint32_t registryname, wl_seat* seat, const Outputs* outputs)
    : name(registryname), seat_(seat), outputs_(outputs) {
    // No capabilities are known yet; they arrive as an event on a later dispatch, and Capabilities
    // creates the devices then.
    wl_seat_add_listener(seat_, &kSeatListener, this);
}

void SeatInput::Capabilities(uint32_t capabilities) {
    // The release requests of keyboard, pointer and touch share one seat version, so one check
    // serves all three.
    const bool canrelease = wl_seat_get_version(seat_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION;
    // A device is created only when its capability is present and none exists, so a repeated
    // capabilities event makes no second proxy. A capability that disappears drops its device.
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && keyboard_ == nullptr) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) == 0) {
        Drop(&keyboard_, wl_keyboard_release, wl_keyboard_destroy, canrelease);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && pointer_ == nullptr) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if ((capabilities & WL_SEAT_CAPABILITY_POINTER) == 0) {
        Drop(&pointer_, wl_pointer_release, wl_pointer_destroy, canrelease);
        // Cleared with the pointer, so no later PointerAt uses a surface from the dropped device.
        pointersurface = nullptr;
    }
    if ((capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0 && touch_ == nullptr) {
        touch_ = wl_seat_get_touch(seat_);
        wl_touch_add_listener(touch_, &kTouchListener, this);
    } else if ((capabilities & WL_SEAT_CAPABILITY_TOUCH) == 0) {
        Drop(&touch_, wl_touch_release, wl_touch_destroy, canrelease);
    }
}

void SeatInput::HidePointer(uint32_t serial) {
    if (pointer_ != nullptr) wl_pointer_set_cursor(pointer_, serial, nullptr, 0, 0);
}

void SeatInput::PointerAt(wl_surface* surface, double x, double y) {
    if (surface == nullptr) return;
    for (const auto& output : *outputs_) {
        if (output->surface != surface) continue;
        // Surface-local coordinates are rounded and offset by the output's layout position. On an
        // output at x 1920, a pointer at 10.6 gives 1931, so moving onto the next output keeps
        // measuring from the same origin.
        const int layoutx = output->x + int(std::lround(x)), layouty = output->y + int(std::lround(y));
        // The first position seen anchors the test, and every later one is compared with it rather
        // than with the previous one, so slow drift adds up.
        if (!havepointer_) {
            havepointer_ = true;
            firstx_ = layoutx;
            firsty_ = layouty;
        } else if (PointerTravelled(firstx_, firsty_, layoutx, layouty)) {
            ended = true;
        }
        // Each output made its own surface, so the first match is the only one; a surface that
        // matches no output is ignored.
        return;
    }
}

SeatInput::~SeatInput() {
    const bool canrelease = wl_seat_get_version(seat_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION;
    Drop(&keyboard_, wl_keyboard_release, wl_keyboard_destroy, canrelease);
    Drop(&pointer_, wl_pointer_release, wl_pointer_destroy, canrelease);
    Drop(&touch_, wl_touch_release, wl_touch_destroy, canrelease);
    // The seat's own release request needs a later version than the devices', so it is checked
    // separately.
    if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(seat_);
    else
        wl_seat_destroy(seat_);
}
