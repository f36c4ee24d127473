// The saver's web page in Debian's headless Chromium (tests/web/browser.js
// drives it over the DevTools protocol): its test mode's frames against
// `vorlune render --renderer gles`, opened from the disk, without WebGL 2,
// with malformed addresses, and its full-screen rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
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

// The browsers the page's main tests run in: Chromium headless, and Firefox
// in a window on a private Xvfb (its headless mode has no WebGL), where the
// driver also fails the run if Firefox warned of anything in the page's WebGL.
struct Engine {
    const char* name;
    std::vector<std::string> flags;
};
const Engine kEngines[] = {{"Chromium", {}}, {"Firefox", {"--firefox"}}};

Outcome Browser(const Engine& engine, std::vector<std::string> args) {
    args.insert(args.begin(), engine.flags.begin(), engine.flags.end());
    return Browser(args);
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
    // Firefox draws one moment of each kind: towers, the fade, smileys.
    const std::vector<Moment> moments = {Moment{40, 1, "640x360"},  Moment{400, 1, "640x360"},
                                         Moment{784, 2, "256x144"}, Moment{787, 2, "256x144"},
                                         Moment{900, 3, "256x144"}, Moment{1053, 0, "256x144"}};
    for (const Engine& engine : kEngines)
        for (const Moment m : moments) {
            if (!engine.flags.empty() && m.frame != 40 && m.frame != 787 && m.frame != 900) continue;
            SCOPED_TRACE(engine.name);
            const std::string rendered = out + "/" + m.size;
            const std::vector<LogLine> log = ReadLog(rendered);
            ASSERT_EQ(log[size_t(m.frame - 1)].state, m.state)
                << "frame " << m.frame << " is not in the scene it should show";
            const std::string png = out + "/page-" + std::to_string(m.frame) + ".png";
            const Outcome page = Browser(
                engine, {"--serve", kSite, "frame",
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
            std::printf("%s, frame %ld: %.1f dB (whole pixels %.1f), nearer neighbour %.1f dB\n", engine.name, m.frame,
                        psnr, Psnr(ours, same), neighbour);
            std::fflush(stdout);
            EXPECT_GE(psnr, 30.0) << "frame " << m.frame;
            EXPECT_LT(neighbour, std::min(psnr, 60.0) - 6.0) << "frame " << m.frame << " looks like its neighbour";
        }
}

// Opened straight from the disk (file://), where a page may fetch nothing:
// the single file draws the same frames.
TEST(Page, DrawsOpenedFromTheDisk) {
    const std::string out = FreshFolder("page-file");
    const Outcome render = RunVorlune({"render", "--renderer", "gles", "--frames", "10", "--every", "10", "--size",
                                       "320x240", "--out", out, "--quiet"});
    ASSERT_EQ(render.code, 0) << render.err;
    const Outcome page =
        Browser({"frame", "file://" + kSite + "/index.html?frames=10&size=320x240", out + "/page.png"});
    ASSERT_EQ(page.code, 0) << page.err;
    ASSERT_EQ(Line(page), "vorlune: done");
    Picture ours, theirs;
    ASSERT_TRUE(ReadPng(out + "/page.png", &ours));
    ASSERT_TRUE(ReadPng(FramePath(out, 10), &theirs));
    EXPECT_GE(Psnr(Blocks(ours), Blocks(theirs)), 30.0);
}

// The tab's icon is ours, in the page itself: the browser asks the server
// for no favicon.ico. Its mean colour is that of vorlune-32.png, the tile's
// dark blue lit by the tower, as ImageMagick reads it (42,63,103 with the
// transparent corners as black; the browser's premultiplied canvas rounds
// the tile's edge a little differently).
TEST(Page, CarriesTheIconAsItsFavicon) {
    for (const Engine& engine : kEngines) {
        SCOPED_TRACE(engine.name);
        const Outcome page = Browser(engine, {"--serve", kSite, "favicon", "/index.html"});
        ASSERT_EQ(page.code, 0) << page.err;
        const std::string line = Line(page);
        ASSERT_EQ(line.substr(0, 6), "32x32 ") << line;
        int r = 0, g = 0, b = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + 6, "%d,%d,%d", &r, &g, &b), 3) << line;
        EXPECT_NEAR(r, 42, 3) << line;
        EXPECT_NEAR(g, 63, 3) << line;
        EXPECT_NEAR(b, 103, 3) << line;
    }
}

// A browser without WebGL 2 (Chromium with its GPU and software GL
// switched off): the page says what to do, then why, instead of staying
// blank.
TEST(Page, SaysSoWithoutWebGL2) {
    const Outcome page = Browser({"--no-webgl", "--serve", kSite, "message", "/index.html"});
    ASSERT_EQ(page.code, 0) << page.err;
    EXPECT_EQ(Line(page),
              "Vorlune needs WebGL 2, which this browser does not offer. Open the page in a current browser with "
              "hardware acceleration (graphics acceleration) turned on in its settings; https://get.webgl.org/webgl2/ "
              "tells whether a browser has WebGL 2. (OpenGL ES 3.0 is not available: this browser offers no WebGL 2)");
}

// Malformed test-mode addresses end in the error title, never in "done".
TEST(Page, BadTestValuesGiveTheErrorTitle) {
    const std::pair<const char*, const char*> cases[] = {
        {"frames=0", "frames takes a whole number from 1, not '0'"},
        {"frames=12abc&size=64x36", "frames takes a whole number from 1, not '12abc'"},
        {"size=64x36", "frames=N is required"},
        {"frames=2&size=64x", "size takes WxH from 1x1 to 16384x16384, not '64x'"},
        {"frames=2&start-tick=4294967296", "start-tick takes 0 to 4294967295, not '4294967296'"},
        {"frames=2&bench=yes", "bench takes 1, not 'yes'"},
        {"frames=2&lose-at=0", "lose-at takes a whole number from 1, not '0'"},
        {"art=2", "art takes 1, not '2'"},
        {"frames=2&colour=red", "unknown parameter 'colour'"},
        {"frames=2&frames=3", "the parameter 'frames' is given twice"},
        {"frames", "the parameter 'frames' has no value"},
        // Within what the parser takes, but more than the browser draws.
        {"frames=1&size=16384x16384", "the browser cannot draw 16384x16384 frames"},
    };
    for (const auto& [query, message] : cases) {
        const Outcome page = Browser({"--serve", kSite, "title", std::string("/index.html?") + query});
        ASSERT_EQ(page.code, 0) << page.err;
        EXPECT_EQ(Line(page), std::string("vorlune: error: ") + message) << query;
    }
}

// The live page: the canvas fills the window at the device's pixel ratio and
// follows a resize; the whole window shows the scene.
TEST(Page, PlaysFillingTheWindow) {
    // A parameter the page does not know (a link's tag) leaves it live.
    const Outcome sizes = Browser({"--serve", kSite, "sizes", "/index.html?ref=mail"});
    ASSERT_EQ(sizes.code, 0) << sizes.err;
    EXPECT_EQ(Line(sizes), "800x600 1280x960");

    const std::string out = FreshFolder("page-live");
    const Outcome shot = Browser({"--serve", kSite, "screenshot", "/index.html", out + ".png", "1280x720"});
    ASSERT_EQ(shot.code, 0) << shot.err;
    Picture picture;
    ASSERT_TRUE(ReadPng(out + ".png", &picture));
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    // The canvas covers the magenta page everywhere...
    int uncovered = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            uncovered += p[0] == 255 && p[1] == 0 && p[2] == 255;
        }
    EXPECT_EQ(uncovered, 0);
    // ...and the scene is drawn over all of it: each quarter of the window
    // shows towers and floor.
    for (int quarter = 0; quarter < 4; ++quarter) {
        double sum = 0;
        const int x0 = (quarter % 2) * 640, y0 = (quarter / 2) * 360;
        for (int y = y0; y < y0 + 360; ++y)
            for (int x = x0; x < x0 + 640; ++x)
                for (int c = 0; c < 3; ++c) sum += picture.At(x, y)[c];
        EXPECT_GT(sum / (640.0 * 360.0 * 3.0 * 255.0), 0.02) << "quarter " << quarter;
    }
}

// Full screen by a click or F (not Ctrl+F, the browser's), with the pointer
// hidden; left on a key, a click, the wheel, or the pointer moving past the
// saver's threshold, not on jitter. Out of full screen the wheel does nothing.
TEST(Page, FullScreenFollowsTheSaversInputRules) {
    const Outcome run = Browser({"--serve", kSite, "input", "/index.html"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "click: fullscreen=true cursor=none\n"
              "key: fullscreen=false cursor=auto\n"
              "control-f: fullscreen=false cursor=auto\n"
              "key-f: fullscreen=true cursor=none\n"
              "small-move: fullscreen=true cursor=none\n"
              "large-move: fullscreen=false cursor=auto\n"
              "key-F: fullscreen=true cursor=none\n"
              "click-out: fullscreen=false cursor=auto\n"
              "other-key: fullscreen=false cursor=auto\n"
              "wheel: fullscreen=false cursor=auto\n"
              "key-f-again: fullscreen=true cursor=none\n"
              "wheel-in-full-screen: fullscreen=false cursor=auto\n");
}

// The page carries the native program's pictures texel for texel: each
// picture the page names, with the FNV-1a checksum of its texels, is the one
// `vorlune export-art` writes, checksummed here from the PNG's texels.
TEST(Page, CarriesTheNativeProgramsPictures) {
    const std::string out = FreshFolder("page-art");
    const Outcome art = RunVorlune({"export-art", out});
    ASSERT_EQ(art.code, 0) << art.err;
    const Outcome page = Browser({"--serve", kSite, "title", "/index.html?art=1"});
    ASSERT_EQ(page.code, 0) << page.err;
    std::istringstream words(Line(page));
    std::string word;
    words >> word >> word;
    ASSERT_EQ(word, "art") << Line(page);
    int pictures = 0;
    while (words >> word) {
        const std::string name = word.substr(0, word.find(':'));
        Picture picture;
        ASSERT_TRUE(ReadPng(out + "/" + name + ".png", &picture)) << name;
        uint32_t hash = 2166136261u;  // FNV-1a, 32 bits
        for (const uint8_t texel : picture.texels) hash = (hash ^ texel) * 16777619u;
        char expected[96];
        std::snprintf(expected, sizeof expected, "%s:%08x", name.c_str(), hash);
        EXPECT_EQ(word, expected);
        ++pictures;
    }
    EXPECT_EQ(pictures, 10);
}

// The live page's WebGL context taken away: while it is lost the page draws
// nothing; given back (by the page's script, or by the browser after its GPU
// process crashed) the page draws and moves again; never given back, the
// page says so and how to recover.
TEST(Page, SurvivesALostContext) {
    const std::pair<const char*, const char*> cases[] = {
        {"restore", "before: animates\nwhile lost: 0 frames drawn\nafter restore: animates\n"},
        {"crash", "before: animates\nafter the GPU process crashed: animates\n"},
        {"never",
         "before: animates\nlost for good: The graphics context was lost and has not come back: reload the "
         "page to start the saver again\n"},
    };
    for (const auto& [mode, expected] : cases) {
        const Outcome run = Browser({"--serve", kSite, "context", "/index.html", mode});
        ASSERT_EQ(run.code, 0) << mode << ": " << run.err;
        EXPECT_EQ(run.out, expected) << mode;
    }
    // Firefox, where only the page can take the context away.
    for (const auto& [mode, expected] : {cases[0], cases[2]}) {
        const Outcome run = Browser(kEngines[1], {"--serve", kSite, "context", "/index.html", mode});
        ASSERT_EQ(run.code, 0) << "Firefox, " << mode << ": " << run.err;
        EXPECT_EQ(run.out, expected) << "Firefox, " << mode;
    }
}

// The world does not notice a lost context: in the test mode, a loss and
// restore before timer message 60 leaves frame 120 what it is without one,
// pixel for pixel in the same browser.
TEST(Page, ALostContextChangesNoFrame) {
    const std::string out = FreshFolder("page-lost");
    const Outcome lost =
        Browser({"--serve", kSite, "frame", "/index.html?frames=120&size=320x180&lose-at=60", out + "-lost.png"});
    ASSERT_EQ(lost.code, 0) << lost.err;
    ASSERT_EQ(Line(lost), "vorlune: done, the context lost and restored before call 60");
    const Outcome plain =
        Browser({"--serve", kSite, "frame", "/index.html?frames=120&size=320x180", out + "-plain.png"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_EQ(Line(plain), "vorlune: done");
    Picture after, without;
    ASSERT_TRUE(ReadPng(out + "-lost.png", &after));
    ASSERT_TRUE(ReadPng(out + "-plain.png", &without));
    ASSERT_EQ(after.texels.size(), without.texels.size());
    size_t differing = 0;
    for (size_t i = 0; i < after.texels.size(); ++i) differing += after.texels[i] != without.texels[i];
    EXPECT_EQ(differing, 0u);
}

// Before its first frame the page says it is starting, and the text is gone
// once the picture shows; with JavaScript off it says what it needs.
TEST(Page, SaysItIsStartingAndWhatItNeeds) {
    const Outcome start = Browser({"--serve", kSite, "startup", "/index.html"});
    ASSERT_EQ(start.code, 0) << start.err;
    EXPECT_NE(start.out.find("starting-text Starting Vorlune\u2026\n"), std::string::npos) << start.out;
    EXPECT_NE(start.out.find("starting-text at the first frame: gone"), std::string::npos) << start.out;
    // The black fade the saver begins with is drawn within the first
    // animation frame, so the first picture on screen is already the
    // scene: lit after the page's first frame (or its second, when the
    // watcher looks before the page draws), not after the fade's five.
    const size_t drawn = start.out.find("frames drawn by the first lit frame: ");
    ASSERT_NE(drawn, std::string::npos) << start.out;
    EXPECT_LE(std::stoi(start.out.substr(drawn + 37)), 2) << start.out;
    const Outcome noscript = Browser({"--serve", kSite, "noscript", "/index.html"});
    ASSERT_EQ(noscript.code, 0) << noscript.err;
    EXPECT_EQ(
        Line(noscript),
        "Vorlune, a 3D screen saver, runs in this page with JavaScript and WebGL 2: allow JavaScript for it, then "
        "reload.");
}

// Served, the page is an app the browser can install (its manifest, icons
// and service worker pass Chromium's own check; Firefox installs no web
// apps on Linux); after one visit it plays, in both browsers, with every
// request refused, as with the network off: lit (the tower scene's mean is
// about 30) and moving.
TEST(Page, IsAnAppThatInstallsAndPlaysOffline) {
    const Outcome check = Browser({"--serve", kSite, "installable", "/index.html"});
    ASSERT_EQ(check.code, 0) << check.err;
    EXPECT_EQ(Line(check), "installable");

    for (const Engine& engine : kEngines) {
        SCOPED_TRACE(engine.name);
        const Outcome run = Browser(engine, {"--serve", kSite, "offline", "/index.html"});
        ASSERT_EQ(run.code, 0) << run.err;
        int refused = 0, lit = 0, moving = 0;
        ASSERT_EQ(
            std::sscanf(run.out.c_str(), "offline: refused %d requests, lit %d, moving %d", &refused, &lit, &moving), 3)
            << run.out;
        EXPECT_GE(refused, 1) << "the reload never reached the server: " << run.out;
        EXPECT_GE(lit, 10) << run.out;
        EXPECT_GE(moving, 5) << run.out;
    }
}

// A first-time visitor is told what this is and how to use it: one line
// over the picture from the first frame, gone after a few seconds, back
// when the pointer moves, put away at once in full screen (in Chromium).
TEST(Page, SaysWhatItIsThenGetsOutOfTheWay) {
    for (const Engine& engine : kEngines) {
        SCOPED_TRACE(engine.name);
        const Outcome run = Browser(engine, {"--serve", kSite, "hint", "/index.html"});
        ASSERT_EQ(run.code, 0) << run.err;
        std::istringstream lines(run.out);
        std::string first, text, moved, full;
        std::getline(lines, first);
        std::getline(lines, text);
        std::getline(lines, moved);
        std::getline(lines, full);
        int seconds = -1;
        ASSERT_EQ(std::sscanf(first.c_str(), "at the first picture: shown, for %d s", &seconds), 1) << run.out;
        EXPECT_GE(seconds, 2) << run.out;
        EXPECT_LE(seconds, 8) << run.out;
        for (const char* words :
             {"screen saver", "click or press F for full screen", "any key", "mouse movement leaves"})
            EXPECT_NE(text.find(words), std::string::npos) << words << " in " << text;
        EXPECT_EQ(moved, "pointer moved: shown");
        // Firefox goes full screen only with a window manager, which its Xvfb lacks.
        if (engine.flags.empty()) {
            EXPECT_EQ(full, "full screen: hidden");
        }
    }
}

// A screen reader hears what the canvas shows, and the starting and error
// texts as they come; the head describes the page.
TEST(Page, TellsAScreenReaderWhatItShows) {
    const Outcome run = Browser({"--serve", kSite, "a11y", "/index.html"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    std::string canvas, starting, message, description, theme;
    std::getline(lines, canvas);
    std::getline(lines, starting);
    std::getline(lines, message);
    std::getline(lines, description);
    std::getline(lines, theme);
    EXPECT_EQ(canvas.rfind("canvas: role=image name=Vorlune, a 3D screen saver: ", 0), 0u) << canvas;
    for (const char* scene : {"towers", "circuit", "smiley balls"})
        EXPECT_NE(canvas.find(scene), std::string::npos) << scene << " in " << canvas;
    EXPECT_EQ(starting, "starting: role=status live=polite");
    EXPECT_EQ(message, "message: role=alert live=assertive");
    EXPECT_EQ(description.rfind("description: Vorlune, an animated 3D screen saver", 0), 0u) << description;
    EXPECT_EQ(theme.rfind("theme-color: #", 0), 0u) << theme;
}
