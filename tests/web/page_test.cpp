// The saver's web page in Debian's headless Chromium (tests/web/browser.js
// drives it over the DevTools protocol): its test mode's frames against
// `vorlune render --renderer gles`, opened from the disk, without WebGL 2,
// with malformed addresses, and its full-screen rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/program_run.h"
#include "support/video_reader.h"

namespace {
const std::string kSite = VORLUNE_WEB_SITE;

// Runs the driver; its output is the page's title or text, one line.
Outcome Browser(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"node", VORLUNE_BROWSER_DRIVER};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram("/usr/bin/env", all);
}

std::string Line(const Outcome& run) {
    std::string text = run.out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The mean of each 4x4 block, at which two rasterisers' frames agree (see
// the frame test).
Picture Blocks(const Picture& p) {
    Picture out;
    out.width = p.width / 4;
    out.height = p.height / 4;
    out.channels = 3;
    out.texels.resize(size_t(out.width) * size_t(out.height) * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx) sum += p.At(x * 4 + dx, y * 4 + dy)[c];
                out.texels[(size_t(y) * size_t(out.width) + size_t(x)) * 3 + size_t(c)] = uint8_t((sum + 8) / 16);
            }
    return out;
}
}  // namespace

// Frame N of the page's test mode is render's frame N: both run the same
// world on the same virtual clock through the same shader layer, but on two
// software rasterisers (Chromium's SwiftShader behind ANGLE, Mesa's
// llvmpipe), which round differently where a pixel's centre falls near a
// texel's edge. The read-out panels' text is drawn with nearest-texel
// sampling and minified in the distance, so that rounding picks another
// texel of the glyphs for scattered single pixels: the towers' outlines
// agree, their text sparkles differently (looked at side by side). Measured
// on tower frames at 640x360: 22.5 dB on whole pixels, with the frame one
// timer message away at 15. The means of 4x4 blocks keep the picture's
// structure and motion but average most of that noise away: there the
// frames measured 32.8 dB against 22.8 for the neighbours, fades and balls
// 37 to 50 dB against 11 to 25. The bound is 30 dB on blocks, and both
// neighbouring frames must stay 6 dB below the frame's own figure.
TEST(Page, DrawsRendersFramesInTheTestMode) {
    const std::string out = FreshFolder("page-frames");
    struct Size {
        const char* text;
        long frames;  // rendered, one more than the last compared
    };
    for (const Size size : {Size{"640x360", 401}, Size{"256x144", 1054}}) {
        const Outcome render = RunVorlune({"render", "--renderer", "gles", "--frames", std::to_string(size.frames),
                                           "--size", size.text, "--out", out + "/" + size.text, "--quiet"});
        ASSERT_EQ(render.code, 0) << render.err;
    }
    struct Moment {
        long frame;
        int state;  // the director's: 1 towers, 2 the fade to white, 3 smileys, 0 the fade back
        const char* size;
    };
    // 787 is the fade's last frame, presented by the timer message that
    // goes on to draw the smileys' first: the page must keep frame 787.
    for (const Moment m : {Moment{40, 1, "640x360"}, Moment{400, 1, "640x360"}, Moment{784, 2, "256x144"},
                           Moment{787, 2, "256x144"}, Moment{900, 3, "256x144"}, Moment{1053, 0, "256x144"}}) {
        const std::string rendered = out + "/" + m.size;
        const std::vector<LogLine> log = ReadLog(rendered);
        ASSERT_EQ(log[size_t(m.frame - 1)].state, m.state) << "frame " << m.frame << " is not in the scene it should show";
        const std::string png = out + "/page-" + std::to_string(m.frame) + ".png";
        const Outcome page = Browser({"--serve", kSite, "frame",
                                      "/index.html?start-tick=0&frames=" + std::to_string(m.frame) + "&size=" + m.size, png});
        ASSERT_EQ(page.code, 0) << page.err;
        ASSERT_EQ(Line(page), "vorlune: done") << "frame " << m.frame;
        Picture ours, same, before, after;
        ASSERT_TRUE(ReadPng(png, &ours));
        ASSERT_TRUE(ReadPng(FramePath(rendered, m.frame), &same));
        ASSERT_TRUE(ReadPng(FramePath(rendered, m.frame - 1), &before));
        ASSERT_TRUE(ReadPng(FramePath(rendered, m.frame + 1), &after));
        ASSERT_EQ(std::to_string(ours.width) + "x" + std::to_string(ours.height), m.size);
        const double psnr = Psnr(Blocks(ours), Blocks(same));
        const double neighbour = std::max(Psnr(Blocks(ours), Blocks(before)), Psnr(Blocks(ours), Blocks(after)));
        std::printf("frame %ld: %.1f dB (whole pixels %.1f), nearer neighbour %.1f dB\n", m.frame, psnr,
                    Psnr(ours, same), neighbour);
        std::fflush(stdout);
        EXPECT_GE(psnr, 30.0) << "frame " << m.frame;
        EXPECT_LT(neighbour, std::min(psnr, 60.0) - 6.0) << "frame " << m.frame << " looks like its neighbour";
    }
}
