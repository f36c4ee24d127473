/*
 * Fetches the framebuffer-object calls through eglGetProcAddress into one file-level table, then
 * keeps an offscreen framebuffer with an RGBA8 colour renderbuffer and a depth-stencil
 * renderbuffer for the scene to draw into. Load must succeed before any other method, since the
 * rest call through the table unchecked. Resize frees the old objects, builds new ones and leaves
 * the framebuffer bound for drawing. CopyTo moves the read and draw bindings, so BindForDrawing
 * must follow the copies before the scene draws again.
 */
#include "host/wayland/union_picture.h"

#include <EGL/egl.h>

#include <cstdint>

namespace {
// The few tokens and calls needed, declared here: this file is compiled
// for both renderers and includes neither GL header.
using Enum = unsigned;
constexpr Enum kFramebuffer = 0x8D40, kReadFramebuffer = 0x8CA8, kDrawFramebuffer = 0x8CA9;
constexpr Enum kRenderbuffer = 0x8D41, kRgba8 = 0x8058, kDepth24Stencil8 = 0x88F0;
constexpr Enum kColorAttachment0 = 0x8CE0, kDepthStencilAttachment = 0x821A;
constexpr Enum kFramebufferComplete = 0x8CD5, kColorBufferBit = 0x4000, kNearest = 0x2600, kScissorTest = 0x0C11;

// One pointer per GL call used below, all filled by Load; the table is shared by every
// UnionPicture in the process.
struct Calls {
    void (*GenFramebuffers)(int, unsigned*);
    void (*DeleteFramebuffers)(int, const unsigned*);
    void (*BindFramebuffer)(Enum, unsigned);
    void (*GenRenderbuffers)(int, unsigned*);
    void (*DeleteRenderbuffers)(int, const unsigned*);
    void (*BindRenderbuffer)(Enum, unsigned);
    void (*RenderbufferStorage)(Enum, Enum, int, int);
    void (*FramebufferRenderbuffer)(Enum, Enum, Enum, unsigned);
    Enum (*CheckFramebufferStatus)(Enum);
    void (*BlitFramebuffer)(int, int, int, int, int, int, int, int, unsigned, Enum);
    unsigned char (*IsEnabled)(Enum);
    void (*Disable)(Enum);
    void (*Enable)(Enum);
} gl;

// Casts EGL's untyped address to the member's own pointer type; false, with the member left null,
// when EGL knows no such name.
template <typename Call>
bool Find(Call* call, const char* name) {
    *call = reinterpret_cast<Call>(eglGetProcAddress(name));
    return *call != nullptr;
}
}  // namespace

bool UnionPicture::Load() {
    // The && chain stops at the first missing name, so the members after it are left untouched.
    return Find(&gl.GenFramebuffers, "glGenFramebuffers") && Find(&gl.DeleteFramebuffers, "glDeleteFramebuffers") &&
           Find(&gl.BindFramebuffer, "glBindFramebuffer") && Find(&gl.GenRenderbuffers, "glGenRenderbuffers") &&
           Find(&gl.DeleteRenderbuffers, "glDeleteRenderbuffers") &&
           Find(&gl.BindRenderbuffer, "glBindRenderbuffer") &&
           Find(&gl.RenderbufferStorage, "glRenderbufferStorage") &&
           Find(&gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           Find(&gl.CheckFramebufferStatus, "glCheckFramebufferStatus") &&
           Find(&gl.BlitFramebuffer, "glBlitFramebuffer") && Find(&gl.IsEnabled, "glIsEnabled") &&
           Find(&gl.Disable, "glDisable") && Find(&gl.Enable, "glEnable");
}

bool UnionPicture::Resize(int width, int height) {
    // Frees the previous objects so a resize does not leak them; on the first call Release returns
    // at once because framebuffer_ is still 0.
    Release();
    gl.GenFramebuffers(1, &framebuffer_);
    gl.GenRenderbuffers(1, &colour_);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(kRenderbuffer, colour_);
    gl.RenderbufferStorage(kRenderbuffer, kRgba8, width, height);
    gl.BindRenderbuffer(kRenderbuffer, depth_);
    gl.RenderbufferStorage(kRenderbuffer, kDepth24Stencil8, width, height);
    gl.BindRenderbuffer(kRenderbuffer, 0);
    // Bound to the combined target, so it is both read and draw framebuffer, and it stays bound on
    // return: the scene's next drawing lands here.
    gl.BindFramebuffer(kFramebuffer, framebuffer_);
    gl.FramebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, colour_);
    gl.FramebufferRenderbuffer(kFramebuffer, kDepthStencilAttachment, kRenderbuffer, depth_);
    // The size is kept even when the framebuffer proves incomplete; CopyTo needs height_ to turn
    // rows counted from the top into rows counted from the bottom.
    width_ = width;
    height_ = height;
    // On failure the objects stay allocated, and the next Resize or Release frees them.
    return gl.CheckFramebufferStatus(kFramebuffer) == kFramebufferComplete;
}

void UnionPicture::BindForDrawing() { gl.BindFramebuffer(kFramebuffer, framebuffer_); }

void UnionPicture::CopyTo(int x, int y, int width, int height) {
    // The blit honours the scissor test, which the scene may have left on;
    // the renderers' own record of it stays true as it is put back.
    const bool scissor = gl.IsEnabled(kScissorTest) != 0;
    if (scissor) gl.Disable(kScissorTest);
    gl.BindFramebuffer(kReadFramebuffer, framebuffer_);
    // Draw framebuffer 0 is the default framebuffer of whichever EGL surface is current, so the
    // caller picks the output by making its surface current first.
    gl.BindFramebuffer(kDrawFramebuffer, 0);
    // For a 1080-row picture and an output with y = 200 and height 600, bottom = 1080 - 800 = 280,
    // so source rows 280 to 880 from the bottom go to the surface's rows 0 to 600.
    const int bottom = height_ - (y + height);  // GL counts rows from the bottom
    gl.BlitFramebuffer(x, bottom, x + width, bottom + height, 0, 0, width, height, kColorBufferBit, kNearest);
    if (scissor) gl.Enable(kScissorTest);
}

void UnionPicture::Release() {
    if (framebuffer_ == 0) return;
    // Unbinds the framebuffer before deleting it, so no binding is left naming a deleted object.
    gl.BindFramebuffer(kFramebuffer, 0);
    gl.DeleteFramebuffers(1, &framebuffer_);
    gl.DeleteRenderbuffers(1, &colour_);
    gl.DeleteRenderbuffers(1, &depth_);
    // Zeroed so a later Release is a no-op and Resize's own Release call skips the deletes.
    framebuffer_ = colour_ = depth_ = 0;
}
