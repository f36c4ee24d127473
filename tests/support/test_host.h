// test_host: the test binary's host. A real off-screen GL context (Mesa,
// surfaceless EGL) is made current for the whole run with the saver's window
// set-up done on it; the clock is a plain variable that tests set, and every
// presented frame is counted along with the director state it was shown in.
#pragma once
#include <cstdint>
#include <vector>

constexpr int kTestWidth = 64;
constexpr int kTestHeight = 48;

extern uint32_t testclock;

struct PresentedFrame {
    int32_t state, state_i;
};
extern std::vector<PresentedFrame> presented;

// Reads the current colour buffer, RGBA, GL's bottom row first.
std::vector<uint8_t> ReadPixels();
