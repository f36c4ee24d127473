/*
 * Provides the test clock, the list of presented frames and a gtest global environment. Before any
 * test runs, the environment creates an off-screen EGL context, checks cube-map support, installs
 * the host seam with this clock and the present recorder, and does the window set-up.
 */
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <string>

#include "host/headless/egl_context.h"
#include "host/native/seam.h"
#include "scene/window_setup.h"
#include "scene/world.h"
#include "util/gl.h"

uint32_t testclock = 0;
std::vector<PresentedFrame> presented;

namespace {
uint32_t ReadTestClock() { return testclock; }
// Stores the state and state_i values current at the moment a frame is presented.
void RecordPresent() { presented.push_back({state, state_i}); }

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(context_.Create(kTestWidth, kTestHeight, &error)) << error;
        ASSERT_TRUE(CubeMapSupported(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))));
        InstallHostSeam(ReadTestClock, RecordPresent);
        SetUpRenderContext(kTestWidth, kTestHeight);
    }
    void TearDown() override { context_.Destroy(); }

private:
    EglContext context_;
};

// Registering at static initialisation hands the environment to gtest, which owns it and runs
// SetUp before the first test.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GlEnvironment);
}  // namespace

std::vector<uint8_t> ReadPixels() {
    std::vector<uint8_t> pixels(size_t(kTestWidth) * kTestHeight * 4);
    // An alignment of 1 packs rows back to back in the returned buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kTestWidth, kTestHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
