// page_request: what the page's address asks for. Without any of the test
// mode's parameters the page plays the saver live; with them it draws a run
// of frames on the virtual clock, as `vorlune render` does, for scripts:
//   ?start-tick=T&frames=N&size=WxH&bench=1&lose-at=K
// or, to check the pictures the page carries, ?art=1.
// No browser header here, so that it is tested natively.
#pragma once
#include <cstdint>
#include <string>

struct PageRequest {
    bool test = false;  // the test mode
    uint32_t starttick = 0;
    long long frames = 0;
    int width = 1280, height = 720;  // as render's default
    bool bench = false;  // time each frame and report the mean
    // Before timer message K the graphics context is lost and given back,
    // as after a GPU reset; 0: never.
    long long loseat = 0;
    // Draw nothing: name each embedded picture with a checksum of its texels.
    bool art = false;
};

// Reads `query` (location.search: the leading '?' optional). In the test
// mode `frames` is required and every parameter must be known, well formed
// and given once; false with a one-line reason otherwise. The live page
// ignores parameters it does not know (a link's tracking tags, say).
bool ParsePageRequest(const std::string& query, PageRequest* request, std::string* error);
