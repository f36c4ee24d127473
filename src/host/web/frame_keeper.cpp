/*
 * Keeps one frame of the canvas's default framebuffer in an offscreen RGBA8 renderbuffer and can
 * copy it back. Keep builds the objects on its first call only and fixes the size then; every
 * later Keep or Restore copies at that first size. Restore does nothing until Keep has made the
 * framebuffer.
 */
#include "host/web/frame_keeper.h"

#include <GLES3/gl3.h>

namespace {
// A blit obeys the scissor test, which the scene may leave on.
void Blit(GLuint from, GLuint to, int width, int height) {
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Both targets go back to 0, so the scene's later drawing reaches the canvas.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}
}  // namespace

FrameKeeper::~FrameKeeper() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (renderbuffer_ != 0) glDeleteRenderbuffers(1, &renderbuffer_);
}

bool FrameKeeper::Keep(int width, int height) {
    // Only the first call allocates; later calls only copy.
    if (framebuffer_ == 0) {
        glGenRenderbuffers(1, &renderbuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
        // The canvas has no alpha: RGBA8 matches its colour buffer's format
        // as the blit requires.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer_);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) return false;
        width_ = width;
        height_ = height;
    }
    // Copies from the canvas (framebuffer 0) into the kept frame.
    Blit(0, framebuffer_, width_, height_);
    return true;
}

void FrameKeeper::Restore() {
    if (framebuffer_ != 0) Blit(framebuffer_, 0, width_, height_);
}
