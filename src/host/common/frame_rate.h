// frame_rate: the --fps line, "vorlune: 49.8 frames/s" on stderr about once
// a second, from the count of frames presented.
#pragma once
#include <cstdint>

class FrameRateLine {
public:
    FrameRateLine(bool enabled, uint32_t now) : enabled_(enabled), start_(now) {}
    // Called after each timer tick with the frames presented so far and the
    // time in milliseconds.
    void Note(long presented, uint32_t now);

private:
    bool enabled_;
    uint32_t start_;
    long startframes_ = 0;
};
