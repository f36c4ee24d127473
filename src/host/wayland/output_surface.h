// output_surface: one output of the session and the saver's surface on it:
// a layer-shell overlay anchored to all four edges that takes the keyboard
// exclusively, or, where the compositor has no layer shell, a full-screen
// xdg_toplevel on that output. Keeps where the output lies in the layout
// (xdg-output's logical position) and the size the compositor configured.
// The EGL side (window and surface) is the host's to make once configured.
// Depends on wayland-client and the generated protocol headers.
#pragma once
#include <cstdint>

struct wl_compositor;
struct wl_output;
struct wl_surface;
struct wl_egl_window;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

// What the registry offered that the surfaces need; a null shell is absent.
struct Shells {
    wl_compositor* compositor = nullptr;
    zwlr_layer_shell_v1* layershell = nullptr;
    xdg_wm_base* wmbase = nullptr;
    zxdg_output_manager_v1* outputmanager = nullptr;
};

class OutputSurface {
public:
    // Takes the bound wl_output; `name` is its registry name.
    OutputSurface(uint32_t registryname, wl_output* bound) : name(registryname), output(bound) {}
    OutputSurface(const OutputSurface&) = delete;
    OutputSurface& operator=(const OutputSurface&) = delete;
    // The host destroys the EGL surface first (it owns the context).
    ~OutputSurface();

    // Asks for where the output lies and makes the surface with its role,
    // committed without a buffer: the compositor answers with a configure.
    void Start(const Shells& shells);
    // Answers the last configure and takes its size (for a 0 x 0 one, the
    // output's logical size); call before drawing on the surface again.
    void AcknowledgeConfigure();

    const uint32_t name;
    wl_output* const output;
    int x = 0, y = 0;                    // the output's top left in the layout, logical pixels
    int width = 0, height = 0;           // the size to draw at, from the last configure answered; 0 until then
    bool haslayoutposition = false;      // from xdg-output rather than wl_output's geometry
    bool configurepending = false;
    uint32_t configureserial = 0;
    bool closed = false;                 // the compositor will not show it again
    bool closerequested = false;         // a toplevel's close: the user wants the saver gone

    wl_surface* surface = nullptr;
    wl_egl_window* window = nullptr;
    void* eglsurface = nullptr;

    // The listeners' ways in.
    zxdg_output_v1* xdgoutput = nullptr;
    zwlr_layer_surface_v1* layersurface = nullptr;
    xdg_surface* xdgsurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    int configuredwidth = 0, configuredheight = 0;  // as the last configure said; 0: ours to choose
    int logicalwidth = 0, logicalheight = 0;        // from xdg-output; 0 until it says
    int modewidth = 0, modeheight = 0, outputscale = 1;  // wl_output's current mode, in pixels, and scale
};
