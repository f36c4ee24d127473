// seat_input: the full screen's closing rules on one Wayland seat. Any key
// pressed, any button, the wheel, a touch, or the pointer travelling past
// the threshold from where it was first seen (in layout coordinates, so
// that crossing from one output to the next counts as the move it is) ends
// the saver. Keys already held when the keyboard arrives do not. Hides the
// pointer over the saver's surfaces. Depends on wayland-client.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/wayland/output_surface.h"

struct wl_seat;
struct wl_keyboard;
struct wl_pointer;
struct wl_touch;
struct wl_surface;

class SeatInput {
public:
    using Outputs = std::vector<std::unique_ptr<OutputSurface>>;
    // Takes the bound seat; `outputs` say where each surface lies.
    SeatInput(uint32_t registryname, wl_seat* seat, const Outputs* outputs);
    SeatInput(const SeatInput&) = delete;
    SeatInput& operator=(const SeatInput&) = delete;
    ~SeatInput();

    const uint32_t name;
    bool ended = false;  // the user touched something

    // The listeners' ways in.
    void Capabilities(uint32_t capabilities);
    void PointerAt(wl_surface* surface, double x, double y);
    void HidePointer(uint32_t serial);
    wl_surface* pointersurface = nullptr;  // the saver surface the pointer is over

private:
    wl_seat* seat_;
    const Outputs* outputs_;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_touch* touch_ = nullptr;
    bool havepointer_ = false;  // where the pointer was first seen
    int firstx_ = 0, firsty_ = 0;
};
