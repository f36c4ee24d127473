#include "host/wayland/output_surface.h"

#include <wayland-client.h>
#include <wayland-egl.h>

#include "layer-shell-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {
OutputSurface* Of(void* data) { return static_cast<OutputSurface*>(data); }

// wl_output: its mode and scale give the logical size where there is no
// xdg-output; its geometry's position is the layout position on
// compositors that put it there.
void OutputGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {
    OutputSurface* o = Of(data);
    if (!o->haslayoutposition) {
        o->x = x;
        o->y = y;
    }
}
void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    OutputSurface* o = Of(data);
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    o->modewidth = width;
    o->modeheight = height;
}
void OutputDone(void*, wl_output*) {}
void OutputScale(void* data, wl_output*, int32_t factor) { Of(data)->outputscale = factor > 0 ? factor : 1; }
// Each listener is zeroed, then its events set by name: a newer libwayland
// or protocol may add events at the end, which stay null (they come only to
// versions newer than we bind) and break no build.
const wl_output_listener kOutputListener = [] {
    wl_output_listener l{};
    l.geometry = OutputGeometry;
    l.mode = OutputMode;
    l.done = OutputDone;
    l.scale = OutputScale;  // name and description: version 4, not asked for
    return l;
}();

void LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    OutputSurface* o = Of(data);
    o->x = x;
    o->y = y;
    o->haslayoutposition = true;
}
void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    Of(data)->logicalwidth = width;
    Of(data)->logicalheight = height;
}
void XdgOutputDone(void*, zxdg_output_v1*) {}
void XdgOutputName(void*, zxdg_output_v1*, const char*) {}
void XdgOutputDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = [] {
    zxdg_output_v1_listener l{};
    l.logical_position = LogicalPosition;
    l.logical_size = LogicalSize;
    l.done = XdgOutputDone;
    l.name = XdgOutputName;
    l.description = XdgOutputDescription;
    return l;
}();

void LayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
    OutputSurface* o = Of(data);
    o->configuredwidth = int(width);
    o->configuredheight = int(height);
    o->configureserial = serial;
    o->configurepending = true;
}
void LayerClosed(void* data, zwlr_layer_surface_v1*) { Of(data)->closed = true; }
const zwlr_layer_surface_v1_listener kLayerListener = [] {
    zwlr_layer_surface_v1_listener l{};
    l.configure = LayerConfigure;
    l.closed = LayerClosed;
    return l;
}();

void ToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    Of(data)->configuredwidth = width;
    Of(data)->configuredheight = height;
}
void ToplevelClose(void* data, xdg_toplevel*) { Of(data)->closerequested = true; }
const xdg_toplevel_listener kToplevelListener = [] {
    xdg_toplevel_listener l{};
    l.configure = ToplevelConfigure;
    l.close = ToplevelClose;  // bounds and capabilities: versions 4 and 5, not asked for
    return l;
}();

void SurfaceConfigure(void* data, xdg_surface*, uint32_t serial) {
    Of(data)->configureserial = serial;
    Of(data)->configurepending = true;
}
const xdg_surface_listener kXdgSurfaceListener = [] {
    xdg_surface_listener l{};
    l.configure = SurfaceConfigure;
    return l;
}();
}  // namespace

void OutputSurface::Start(const Shells& shells) {
    wl_output_add_listener(output, &kOutputListener, this);
    if (shells.outputmanager != nullptr) {
        xdgoutput = zxdg_output_manager_v1_get_xdg_output(shells.outputmanager, output);
        zxdg_output_v1_add_listener(xdgoutput, &kXdgOutputListener, this);
    }
    surface = wl_compositor_create_surface(shells.compositor);
    if (shells.layershell != nullptr) {
        layersurface = zwlr_layer_shell_v1_get_layer_surface(shells.layershell, surface, output,
                                                             ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "screensaver");
        zwlr_layer_surface_v1_add_listener(layersurface, &kLayerListener, this);
        zwlr_layer_surface_v1_set_anchor(layersurface,
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                             ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_size(layersurface, 0, 0);     // the whole output
        zwlr_layer_surface_v1_set_exclusive_zone(layersurface, -1);  // over panels too
        zwlr_layer_surface_v1_set_keyboard_interactivity(layersurface,
                                                         ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    } else {
        xdgsurface = xdg_wm_base_get_xdg_surface(shells.wmbase, surface);
        xdg_surface_add_listener(xdgsurface, &kXdgSurfaceListener, this);
        toplevel = xdg_surface_get_toplevel(xdgsurface);
        xdg_toplevel_add_listener(toplevel, &kToplevelListener, this);
        xdg_toplevel_set_title(toplevel, "Vorlune");
        xdg_toplevel_set_app_id(toplevel, "vorlune");
        xdg_toplevel_set_fullscreen(toplevel, output);
    }
    wl_surface_commit(surface);
}

void OutputSurface::AcknowledgeConfigure() {
    if (!configurepending) return;
    configurepending = false;
    // 0 x 0 is ours to choose (a toplevel's first configure): the output's
    // logical size is what full screen means. Worked out here, when every
    // event about the output has come, whatever their order.
    width = configuredwidth > 0 ? configuredwidth : logicalwidth > 0 ? logicalwidth : modewidth / outputscale;
    height = configuredheight > 0 ? configuredheight : logicalheight > 0 ? logicalheight : modeheight / outputscale;
    if (layersurface != nullptr) zwlr_layer_surface_v1_ack_configure(layersurface, configureserial);
    if (xdgsurface != nullptr) xdg_surface_ack_configure(xdgsurface, configureserial);
}

OutputSurface::~OutputSurface() {
    if (window != nullptr) wl_egl_window_destroy(window);
    if (layersurface != nullptr) zwlr_layer_surface_v1_destroy(layersurface);
    if (toplevel != nullptr) xdg_toplevel_destroy(toplevel);
    if (xdgsurface != nullptr) xdg_surface_destroy(xdgsurface);
    if (surface != nullptr) wl_surface_destroy(surface);
    if (xdgoutput != nullptr) zxdg_output_v1_destroy(xdgoutput);
    // Released where the compositor understands it (version 3); older ones
    // only forget the proxy.
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(output);
    else
        wl_output_destroy(output);
}
