/*
 * Connects to the Wayland compositor, binds the globals the registry offers into a Session, and
 * gives each output its own surface. A loop waits for events until the next 20 ms tick and then
 * draws the scene once into the union picture. The host seam's present, PresentToOutputs, copies
 * each output's share of the picture to that output's EGL surface, swaps, and rebinds the picture
 * for the next frame. After every wake UpdateSurfaces acknowledges configures, makes or resizes
 * EGL windows, forgets closed outputs and remakes the picture when the union moves. Once Run
 * returns, RunWayland tears everything down in a fixed order, whatever the result.
 */
#include "host/wayland/wayland_host.h"

#include <poll.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "host/common/frame_rate.h"
#include "host/common/screen_cover.h"
#include "host/common/stop_signals.h"
#include "host/native/seam.h"
#include "host/wayland/egl_on_wayland.h"
#include "host/wayland/output_surface.h"
#include "host/wayland/seat_input.h"
#include "host/wayland/union_picture.h"
#include "layer-shell-client-protocol.h"
#include "scene/director.h"
#include "scene/window_setup.h"
#include "util/gl.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {
constexpr int kTimerPeriod = 20;  // ms between frames, like the saver's timer

// Milliseconds on the monotonic clock, truncated to 32 bits so the value wraps. Callers compare
// values as int(a - b), which stays right across the wrap: with a deadline of 5 and a current time
// of 4294967290, the difference is 11.
uint32_t MonotonicTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

// Used by UpdateSurfaces to notice that the outputs' union moved or changed size.
bool operator!=(const ScreenRect& a, const ScreenRect& b) {
    return a.x != b.x || a.y != b.y || a.w != b.w || a.h != b.h;
}

// Everything the session holds; the listeners reach it through their data.
struct Session {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    Shells shells;
    bool forcetoplevels = false;  // VORLUNE_WAYLAND_SHELL=xdg
    // Before this is set, outputs are only collected; Run starts them all once EGL is open.
    bool started = false;         // outputs found from now on get a surface at once
    std::vector<std::unique_ptr<OutputSurface>> outputs;
    std::vector<std::unique_ptr<SeatInput>> seats;
    EglOnWayland egl;
    UnionPicture picture;
    // A width of 0 means no picture has been made yet.
    ScreenRect picturerect{0, 0, 0, 0};  // the union the picture was made for
    // Counts presents for the --fps line.
    long presentedframes = 0;
};
// Set just before the seam is installed and cleared just after it is removed, so PresentToOutputs
// only runs while this points at a live Session.
Session* session = nullptr;  // for the host seam's present

// The xdg-shell ping must be answered with a pong carrying the same serial, or the compositor may
// treat the client as unresponsive.
void WmPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
// Listeners zeroed, then set by name, so that events a newer library adds
// stay null (see seat_input.cpp).
const xdg_wm_base_listener kWmListener = [] {
    xdg_wm_base_listener l{};
    l.ping = WmPing;
    return l;
}();

template <typename Proxy>
Proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
    // Binds at the lower of the compositor's version and the version this code is written for, so
    // neither side is asked for requests the other lacks.
    return static_cast<Proxy*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    Session* s = static_cast<Session*>(data);
    const std::string what = interface;
    if (what == wl_compositor_interface.name) {
        s->shells.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (what == zwlr_layer_shell_v1_interface.name && !s->forcetoplevels) {
        s->shells.layershell = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 4);
    } else if (what == xdg_wm_base_interface.name) {
        s->shells.wmbase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 1);
        xdg_wm_base_add_listener(s->shells.wmbase, &kWmListener, s);
    } else if (what == zxdg_output_manager_v1_interface.name) {
        s->shells.outputmanager =
            Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 2);
    } else if (what == wl_output_interface.name) {
        auto* output = Bind<wl_output>(registry, name, &wl_output_interface, version, 3);
        s->outputs.push_back(std::make_unique<OutputSurface>(name, output));
        // An output that appears after startup gets its surface at once; earlier ones wait for
        // Run.
        if (s->started) s->outputs.back()->Start(s->shells);
    } else if (what == wl_seat_interface.name) {
        auto* seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        // Each seat holds a pointer to the outputs vector, so it sees outputs added or removed
        // later.
        s->seats.push_back(std::make_unique<SeatInput>(name, seat, &s->outputs));
    }
}

// Drops an output and its surface; returns the next one.
std::vector<std::unique_ptr<OutputSurface>>::iterator ForgetOutput(
    Session* s, std::vector<std::unique_ptr<OutputSurface>>::iterator at) {
    // The EGL surface is destroyed before the OutputSurface is erased, and any seat whose pointer
    // was over this surface forgets it, so no seat keeps a pointer to the removed surface.
    s->egl.DestroySurface((*at)->eglsurface);
    for (auto& seat : s->seats)
        if (seat->pointersurface == (*at)->surface) seat->pointersurface = nullptr;
    return s->outputs.erase(at);
}

// A removed name may belong to an output or to a seat, so both lists are searched.
void GlobalRemove(void* data, wl_registry*, uint32_t name) {
    Session* s = static_cast<Session*>(data);
    auto output = std::find_if(s->outputs.begin(), s->outputs.end(), [&](const auto& o) { return o->name == name; });
    if (output != s->outputs.end()) ForgetOutput(s, output);
    auto seat = std::find_if(s->seats.begin(), s->seats.end(), [&](const auto& e) { return e->name == name; });
    if (seat != s->seats.end()) s->seats.erase(seat);
}
const wl_registry_listener kRegistryListener = [] {
    wl_registry_listener l{};
    l.global = Global;
    l.global_remove = GlobalRemove;
    return l;
}();

// Answers configures, makes each configured surface's EGL window, drops
// closed surfaces, and remakes the picture when the union changed. False,
// with the reason, when a surface cannot be drawn on.
bool UpdateSurfaces(Session* s, std::string* error) {
    // The iterator is advanced by hand because ForgetOutput's erase already yields the next
    // output.
    for (auto it = s->outputs.begin(); it != s->outputs.end();) {
        if ((*it)->closed) {
            it = ForgetOutput(s, it);
            continue;
        }
        OutputSurface& o = **it++;
        if (!o.configurepending) continue;
        o.AcknowledgeConfigure();
        // A configure with no size yet is acknowledged but gets no window until a real size
        // arrives.
        if (o.width <= 0 || o.height <= 0) continue;
        if (o.window == nullptr) {
            o.window = wl_egl_window_create(o.surface, o.width, o.height);
            // When the window cannot be made, the EGL surface is never asked for, and the null
            // result is reported below like an EGL refusal.
            o.eglsurface = o.window != nullptr ? s->egl.CreateSurface(o.window) : nullptr;
            if (o.eglsurface == nullptr) {
                *error = "cannot draw on a Wayland output (EGL refused its surface)";
                return false;
            }
        } else {
            wl_egl_window_resize(o.window, o.width, o.height, 0, 0);
        }
    }
    // Only outputs that can be drawn on count toward the union.
    std::vector<ScreenRect> shown;
    for (const auto& o : s->outputs)
        if (o->eglsurface != nullptr) shown.push_back({o->x, o->y, o->width, o->height});
    ScreenRect all = CoveringRect(shown);
    if (shown.empty()) all = {0, 0, 1, 1};  // no output yet: a picture nobody sees
    if (all != s->picturerect || s->picturerect.w == 0) {
        // The first picture's viewport is set up by Run itself (through ResizeViewport or
        // SetUpRenderContextWithTextures), so it is skipped here.
        const bool first = s->picturerect.w == 0;
        if (!s->picture.Resize(all.w, all.h)) {
            *error = "no room for a picture of " + std::to_string(all.w) + "x" + std::to_string(all.h);
            return false;
        }
        s->picturerect = all;
        if (!first) ResizeViewport(all.w, all.h);
    }
    return true;
}

// The host seam's present: the picture is drawn; each output gets its part.
void PresentToOutputs() {
    // The frame is finished before the context moves to any output surface.
    vgl::FinishFrame();
    Session* s = session;
    for (const auto& o : s->outputs) {
        // Outputs whose new size has not been acknowledged are skipped, because their window may
        // still have the old size.
        if (o->eglsurface == nullptr || o->configurepending) continue;
        if (!s->egl.MakeCurrent(o->eglsurface)) continue;
        // The offset is taken from the union's corner: with picturerect.x = -1280 and an output at
        // x = 0, the copy starts at column 1280 of the picture.
        s->picture.CopyTo(o->x - s->picturerect.x, o->y - s->picturerect.y, o->width, o->height);
        s->egl.Swap(o->eglsurface);
    }
    s->egl.MakeCurrent(nullptr);
    // CopyTo left the default framebuffer bound for drawing; this rebinds the picture so the next
    // frame is drawn into it.
    s->picture.BindForDrawing();
    ++s->presentedframes;
}

// Any output asked to close, or any seat that saw ending input, ends the session.
bool Ended(const Session& s) {
    for (const auto& o : s.outputs)
        if (o->closerequested) return true;
    for (const auto& seat : s.seats)
        if (seat->ended) return true;
    return false;
}

// Waits for the compositor's events until `deadline`, and dispatches them.
// False when the connection is gone.
bool DispatchUntil(wl_display* display, uint32_t deadline) {
    // libwayland's read protocol: queued events are dispatched until prepare_read succeeds, and
    // after that exactly one read_events or cancel_read must follow.
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0) return false;
    // EAGAIN means the send buffer is full; the wait goes ahead and the flush is tried again on
    // the next call.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        return false;
    }
    // A deadline already passed gives a negative difference, clamped to 0, so poll returns at
    // once.
    const int wait = std::max(0, int(deadline - MonotonicTicks()));
    pollfd watched{wl_display_get_fd(display), POLLIN, 0};
    const int ready = poll(&watched, 1, wait);
    if (ready > 0 && (watched.revents & POLLIN) != 0) {
        if (wl_display_read_events(display) < 0) return false;
    } else {
        wl_display_cancel_read(display);
        // An error or hangup with no input to read means the connection is gone.
        if (ready > 0 && (watched.revents & (POLLERR | POLLHUP)) != 0) return false;
    }
    return wl_display_dispatch_pending(display) >= 0;
}

// Returns the process's failure exit code so callers can return it directly.
int Fail(const std::string& what) {
    std::fprintf(stderr, "vorlune: %s\n", what.c_str());
    return 1;
}

const char* const kCompositorGone = "the Wayland compositor went away";

// Everything after the connection; the caller tears the session down.
int Run(Session& s, Renderer renderer, bool fps) {
    s.registry = wl_display_get_registry(s.display);
    wl_registry_add_listener(s.registry, &kRegistryListener, &s);
    // This first roundtrip delivers the globals, so the shell checks below see everything offered.
    if (wl_display_roundtrip(s.display) < 0) return Fail(kCompositorGone);
    if (s.shells.compositor == nullptr) return Fail("the Wayland compositor offers no wl_compositor");
    if (s.shells.layershell == nullptr && s.shells.wmbase == nullptr)
        return Fail("the Wayland compositor offers neither the layer shell nor xdg-shell");

    std::string error;
    if (!s.egl.Open(s.display, renderer, &error)) return Fail(error);
    if (!s.picture.Load()) return Fail("the OpenGL context lacks framebuffer objects");
    for (auto& o : s.outputs) o->Start(s.shells);
    s.started = true;
    // The second roundtrip brings the outputs' first configures, so UpdateSurfaces can make their
    // windows and the first picture.
    if (wl_display_roundtrip(s.display) < 0) return Fail(kCompositorGone);
    if (!UpdateSurfaces(&s, &error)) return Fail(error);

    // What window creation does for the saver; nobody can answer a box
    // here, so a missing cube map is said on stderr and the saver goes on
    // untextured, as it does once its box is dismissed.
    const ScreenRect& all = s.picturerect;
    if (!CubeMapSupported(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))) {
        std::fprintf(stderr, "vorlune: %s\n", kCubeMapMissingMessage);
        ResizeViewport(all.w, all.h);
    } else if (!SetUpRenderContextWithTextures(all.w, all.h)) {
        return Fail(kTexturesMissingMessage);
    }
    // Set before the seam is installed, since PresentToOutputs dereferences it.
    session = &s;
    InstallHostSeam(MonotonicTicks, PresentToOutputs);

    FrameRateLine fpsline(fps, MonotonicTicks());
    uint32_t nexttimer = MonotonicTicks() + kTimerPeriod;
    while (!StopSignalArrived()) {
        // Events are read until the next tick's deadline, and surfaces are updated after every
        // wake, but the scene is drawn only once the deadline has come.
        if (!DispatchUntil(s.display, nexttimer)) return Fail(kCompositorGone);
        if (Ended(s)) break;
        if (!UpdateSurfaces(&s, &error)) return Fail(error);
        if (int(nexttimer - MonotonicTicks()) > 0) continue;
        // A timer tick. Like the system's timer, missed ticks are not queued.
        nexttimer = MonotonicTicks() + kTimerPeriod;
        DrawScene();
        fpsline.Note(s.presentedframes, MonotonicTicks());
    }
    return 0;
}
}  // namespace

bool WaylandSessionNamed() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name != nullptr && *name != '\0';
}

int RunWayland(Renderer renderer, bool fps) {
    CatchStopSignals();
    Session s;
    const char* shell = std::getenv("VORLUNE_WAYLAND_SHELL");
    // Only the exact value "xdg" forces toplevels.
    s.forcetoplevels = shell != nullptr && std::strcmp(shell, "xdg") == 0;
    s.display = wl_display_connect(nullptr);
    if (s.display == nullptr) {
        return Fail(std::string("cannot connect to the Wayland compositor ") + std::getenv("WAYLAND_DISPLAY") + " (" +
                    std::strerror(errno) + ")");
    }
    // Teardown below runs for every result of Run.
    const int code = Run(s, renderer, fps);
    InstallHostSeam(nullptr, nullptr);
    session = nullptr;
    // Torn down in order: EGL's surfaces and context, then the protocol
    // objects, then the connection.
    for (auto& o : s.outputs) {
        s.egl.DestroySurface(o->eglsurface);
        o->eglsurface = nullptr;
    }
    // Release needs a current context, so the picture is freed only when making the context
    // current succeeds.
    if (s.egl.MakeCurrent(nullptr)) s.picture.Release();
    s.egl.Close();
    s.seats.clear();
    s.outputs.clear();
    if (s.shells.layershell != nullptr) {
        // The destroy request exists only from a certain protocol version; an older layer shell is
        // left to the disconnect.
        if (zwlr_layer_shell_v1_get_version(s.shells.layershell) >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
            zwlr_layer_shell_v1_destroy(s.shells.layershell);
    }
    if (s.shells.wmbase != nullptr) xdg_wm_base_destroy(s.shells.wmbase);
    if (s.shells.outputmanager != nullptr) zxdg_output_manager_v1_destroy(s.shells.outputmanager);
    if (s.shells.compositor != nullptr) wl_compositor_destroy(s.shells.compositor);
    if (s.registry != nullptr) wl_registry_destroy(s.registry);
    // Flushed so the destroy requests reach the compositor before the connection closes.
    wl_display_flush(s.display);
    wl_display_disconnect(s.display);
    return code;
}
