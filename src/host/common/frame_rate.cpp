/*
 * Averages the frames presented over each interval of at least a second.
 */
#include "host/common/frame_rate.h"

#include <cstdio>

void FrameRateLine::Note(long presented, uint32_t now) {
    // Unsigned subtraction stays correct when the tick counter wraps.
    if (!enabled_ || now - start_ < 1000) return;
    const double seconds = (now - start_) / 1000.0;
    std::fprintf(stderr, "vorlune: %.1f frames/s\n", double(presented - startframes_) / seconds);
    start_ = now;
    startframes_ = presented;
}
