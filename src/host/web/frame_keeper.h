// frame_keeper: keeps a copy of one frame of the page's canvas. A timer
// message can present two frames (a fade's last and the next scene's
// first); when the test mode's last frame is the first of those, the
// drawing after it must not reach the canvas.
#pragma once

class FrameKeeper {
public:
    ~FrameKeeper();
    // Copies the canvas's drawing buffer (width x height); false if the
    // copy cannot be made.
    bool Keep(int width, int height);
    // Puts the kept frame back on the canvas.
    void Restore();

private:
    unsigned framebuffer_ = 0, renderbuffer_ = 0;
    int width_ = 0, height_ = 0;
};
