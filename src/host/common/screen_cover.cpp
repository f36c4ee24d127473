/*
 * Grows a bounding box from the first display's edges over every display's edges.
 */
#include "host/common/screen_cover.h"

#include <algorithm>

ScreenRect CoveringRect(const std::vector<ScreenRect>& displays) {
    if (displays.empty()) return {0, 0, 0, 0};
    int left = displays[0].x, top = displays[0].y;
    int right = left + displays[0].w, bottom = top + displays[0].h;
    for (const ScreenRect& d : displays) {
        left = std::min(left, d.x);
        top = std::min(top, d.y);
        right = std::max(right, d.x + d.w);
        bottom = std::max(bottom, d.y + d.h);
    }
    // E.g. displays at x 0 width 1920 and x -1280 width 1280 give x -1280, width 3200.
    return {left, top, right - left, bottom - top};
}
