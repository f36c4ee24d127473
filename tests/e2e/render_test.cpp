// The native program run as a person would: its headless renderer, what it
// writes, and how it meets bad input.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/program_run.h"
#include "support/video_reader.h"

namespace {
// Counts texels (RGB) for which the predicate holds.
template <class Predicate>
int Count(const Picture& p, Predicate predicate) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* t = p.At(x, y);
            if (predicate(t[0], t[1], t[2])) ++n;
        }
    return n;
}
}  // namespace

TEST(Render, TheFirstFiveFadeFramesAreBlackAndTheSceneFollowsInTheSameCall) {
    const std::string out = FreshFolder("start");
    const Outcome run = RunVorlune({"render", "--frames", "7", "--size", "64x36", "--out", out});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<LogLine> log = ReadLog(out);
    ASSERT_EQ(log.size(), 7u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(log[size_t(k)].frame, k + 1);
        EXPECT_EQ(log[size_t(k)].call, k + 1);
        EXPECT_EQ(log[size_t(k)].tick, 20ul * unsigned(k + 1));
        EXPECT_EQ(log[size_t(k)].state, 0);
        EXPECT_EQ(log[size_t(k)].state_i, k + 1);
        Picture frame;
        ASSERT_TRUE(ReadPng(FramePath(out, k + 1), &frame));
        EXPECT_EQ(Count(frame, [](int r, int g, int b) { return r + g + b > 0; }), 0) << "fade " << k + 1;
    }
    EXPECT_EQ(log[5].call, 5) << "the first tower frame comes with the fifth fade";
    EXPECT_EQ(log[5].state, 1);
    EXPECT_EQ(log[6].call, 6);
}

TEST(Render, TheShowRunsThroughBothScenesAndTheirFades) {
    // Half a second a timer message makes the scenes pass quickly.
    const std::string out = FreshFolder("cycle");
    const Outcome run = RunVorlune({"render", "--frames", "300", "--size", "80x45", "--interval", "500", "--out", out});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<LogLine> log = ReadLog(out);
    ASSERT_EQ(log.size(), 300u);
    long whitefade = 0, smileyframe = 0, secondtower = 0;
    for (size_t i = 1; i < log.size(); ++i) {
        if (log[i].state == 2 && log[i].state_i == 5 && whitefade == 0) whitefade = log[i].frame;
        if (log[i].state == 3 && smileyframe == 0) smileyframe = log[i].frame + 1;
        if (log[i].state == 1 && smileyframe != 0 && secondtower == 0) secondtower = log[i].frame;
    }
    ASSERT_NE(whitefade, 0) << "the first tower scene never ended";
    ASSERT_NE(smileyframe, 0);
    ASSERT_NE(secondtower, 0) << "no second tower scene in 300 frames";

    Picture white, smiley, tower;
    ASSERT_TRUE(ReadPng(FramePath(out, whitefade), &white));
    EXPECT_EQ(Count(white, [](int r, int g, int b) { return r != 255 || g != 255 || b != 255; }), 0)
        << "the fade after the tower scene ends pure white";
    ASSERT_TRUE(ReadPng(FramePath(out, smileyframe), &smiley));
    for (auto [x, y] : {std::pair{0, 0}, {79, 0}, {0, 44}, {79, 44}})
        EXPECT_EQ(smiley.At(x, y)[0] + smiley.At(x, y)[1] + smiley.At(x, y)[2], 0) << "black around the balls";
    EXPECT_GT(Count(smiley, [](int r, int g, int b) { return r > 60 && g > 50 && b < r; }), 20) << "gold balls";
    ASSERT_TRUE(ReadPng(FramePath(out, secondtower + 5), &tower));
    EXPECT_GT(Count(tower, [](int r, int g, int b) { return r + g + b > 30; }), 200) << "a lit tower frame";
}

TEST(Render, ATowerFrameShowsTheFloorAndTheTowersGlyphsInPassOrder) {
    // Probes chosen from looking at frame 200 at 320x180: violet circuit
    // traces fill the near floor; pale glyphs cover the towers along both
    // sides; and where the towers stand on the floor, just below the horizon,
    // they are bright, which they are only when drawn after the floor overlay
    // (drawn later, the overlay darkens them: a mean of 35 instead of 55 on
    // the left, 26 instead of 35 on the right).
    const std::string out = FreshFolder("tower");
    ASSERT_EQ(RunVorlune({"render", "--frames", "200", "--every", "200", "--size", "320x180", "--out", out}).code, 0);
    Picture frame;
    ASSERT_TRUE(ReadPng(FramePath(out, 200), &frame));
    auto share = [&](int x0, int y0, int x1, int y1, bool violet) {
        int hits = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* t = frame.At(x, y);
                const int r = t[0], g = t[1], b = t[2];
                hits += violet ? (b > g + 40 && r > g) : (g > 140 && b > 140 && r * 100 < 85 * g);
            }
        return double(hits) / double((x1 - x0) * (y1 - y0));
    };
    EXPECT_GT(share(0, 135, 320, 180, true), 0.03) << "the floor's traces";
    EXPECT_GT(share(0, 0, 100, 60, false), 0.03) << "glyphs on the towers to the left";
    EXPECT_GT(share(220, 0, 320, 60, false), 0.03) << "glyphs on the towers to the right";
    auto mean = [&](int x0, int y0, int x1, int y1) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += frame.At(x, y)[0] + frame.At(x, y)[1] + frame.At(x, y)[2];
        return sum / 3.0 / double((x1 - x0) * (y1 - y0));
    };
    EXPECT_GT(mean(0, 60, 100, 100), 45.0) << "towers over the floor on the left";
    EXPECT_GT(mean(220, 60, 320, 100), 31.0) << "towers over the floor on the right";
    EXPECT_LT(share(150, 0, 170, 20, false) + share(150, 0, 170, 20, true), 0.01) << "the far end of the aisle is dark";
}

TEST(Render, TheFastPathDrawsTheReferenceFramesBitForBit) {
    // Long runs through both scenes and their fades: 100 ms a timer message
    // makes the scenes change every few hundred frames. The tiny size puts
    // many draws under a pixel, where the fast path's screen bounds are
    // tightest; the middle one lets it move many draws past one another; the
    // large one, on the ordinary 20 ms clock, checks the first tower frames
    // where a grid cell spans many pixels.
    struct Run {
        const char* size;
        long frames;
        const char* interval;
        int scenes;        // scenes the run passes through, at least
        int towerframes;   // tower-scene frames in it, at least
    };
    for (const Run& run : {Run{"48x27", 1500, "100", 3, 100}, Run{"320x180", 400, "100", 2, 100},
                           Run{"1280x720", 40, "20", 1, 30}}) {
        SCOPED_TRACE(run.size);
        const std::string fast = FreshFolder("fast"), reference = FreshFolder("reference");
        const std::vector<std::string> common = {"--frames", std::to_string(run.frames), "--size", run.size,
                                                 "--interval", run.interval};
        std::vector<std::string> a = {"render", "--out", fast}, b = {"render", "--reference", "--out", reference};
        a.insert(a.end(), common.begin(), common.end());
        b.insert(b.end(), common.begin(), common.end());
        ASSERT_EQ(RunVorlune(a).code, 0);
        ASSERT_EQ(RunVorlune(b).code, 0);
        const std::vector<LogLine> log = ReadLog(fast);
        ASSERT_EQ(log.size(), size_t(run.frames));
        int scenes = 0, towerframes = 0;
        for (size_t i = 1; i < log.size(); ++i) {
            scenes += log[i].state != log[i - 1].state && (log[i].state % 2) == 1;
            towerframes += log[i].state == 1;
        }
        EXPECT_GE(scenes, run.scenes) << "the run should pass through several scenes";
        EXPECT_GE(towerframes, run.towerframes) << "the run should hold many tower frames";
        int differing = 0;
        for (long frame = 1; frame <= run.frames; ++frame) {
            Picture one, two;
            ASSERT_TRUE(ReadPng(FramePath(fast, frame), &one));
            ASSERT_TRUE(ReadPng(FramePath(reference, frame), &two));
            differing += one.texels != two.texels;
        }
        EXPECT_EQ(differing, 0);
    }
}

// The shader renderer against the fixed-function one, on the same
// software rasteriser: at 100 ms a timer message the run passes through the
// tower scene (near and far towers, read-out panels, the mirrored floor,
// electrons), the fade to white and the smiley scene. The differences left
// (seen in a difference picture: single levels, scattered over the glass of
// the towers and the balls' edges) come from float arithmetic done in
// another order (lighting and the reflection vector per vertex on the CPU
// here, in Mesa's generated code there), from fog interpolated from the
// vertices' depth, and from edge clamping of the cube map where OpenGL 1.x
// clamps half a texel towards the border. Measured at 256x144: 40 to 60 dB
// on tower frames, the fades and balls nearly or wholly equal; 33 dB (an
// RMS error of 5.7 levels in 255) is the bound. The frame one timer message
// later differs by far more: its PSNR must stay 6 dB below.
TEST(Render, TheShaderRendererDrawsTheFixedFunctionFrames) {
    const std::string fixed = FreshFolder("renderer-fixed"), shaders = FreshFolder("renderer-gles");
    for (const auto& [renderer, out] : {std::pair{"fixed", fixed}, std::pair{"gles", shaders}}) {
        const Outcome run = RunVorlune({"render", "--renderer", renderer, "--frames", "200", "--interval", "100",
                                        "--size", "256x144", "--out", out});
        ASSERT_EQ(run.code, 0) << renderer << ": " << run.err;
    }
    const std::vector<LogLine> log = ReadLog(fixed);
    ASSERT_EQ(log.size(), 200u);
    // The last frame each timer message presented.
    const auto after = [&](const std::string& folder, long call) {
        Picture picture;
        EXPECT_TRUE(ReadPng(FramePath(folder, LastFrameOfCall(log, call)), &picture)) << "call " << call;
        return picture;
    };
    struct Moment {
        long call;
        int state;  // the director's: 1 towers, 2 the fade to white, 3 smileys
    };
    for (const Moment m : {Moment{20, 1}, Moment{80, 1}, Moment{150, 1}, Moment{158, 2}, Moment{160, 2},
                           Moment{170, 3}, Moment{190, 3}}) {
        const long frame = LastFrameOfCall(log, m.call);
        ASSERT_GT(frame, 0) << "call " << m.call;
        ASSERT_EQ(log[size_t(frame - 1)].state, m.state) << "call " << m.call << " is not in the scene it should show";
        const Picture theirs = after(fixed, m.call), ours = after(shaders, m.call), next = after(fixed, m.call + 1);
        const double same = Psnr(ours, theirs), later = Psnr(ours, next);
        EXPECT_GE(same, 33.0) << "call " << m.call;
        EXPECT_LT(later, std::min(same, 60.0) - 6.0) << "call " << m.call << " looks like the next one";
        std::printf("call %ld state %d: %.1f dB, next %.1f dB\n", m.call, m.state, same, later);
    }
}

// Where OpenGL ES 3.0 cannot be had (Mesa told to offer 2.0 at most), the
// shader renderer says so in one line, exit code 1, and writes nothing.
TEST(Render, WithoutOpenGLES3TheShaderRendererSaysSo) {
    const std::string out = FreshFolder("no-gles");
    const Outcome run = RunVorlune({"render", "--renderer", "gles", "--frames", "2", "--out", out},
                                   {{"MESA_GLES_VERSION_OVERRIDE", "2.0"}});
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.err.rfind("vorlune: OpenGL ES 3.0 is not available", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_FALSE(Exists(out));
}

TEST(Render, EveryRunDrawsTheSameFrames) {
    const std::string a = FreshFolder("same-a"), b = FreshFolder("same-b");
    for (const std::string& out : {a, b})
        ASSERT_EQ(RunVorlune({"render", "--frames", "40", "--every", "20", "--size", "96x54", "--out", out}).code, 0);
    for (long frame : {20L, 40L}) {
        Picture first, second;
        ASSERT_TRUE(ReadPng(FramePath(a, frame), &first));
        ASSERT_TRUE(ReadPng(FramePath(b, frame), &second));
        EXPECT_EQ(first.texels, second.texels) << "frame " << frame;
    }
    EXPECT_FALSE(Exists(FramePath(a, 19))) << "only every 20th frame is written";
}

TEST(Render, TheVirtualClockWrapsAround) {
    const std::string out = FreshFolder("wrap");
    ASSERT_EQ(RunVorlune({"render", "--frames", "12", "--every", "100", "--size", "32x18", "--start-tick", "4294967200",
                   "--out", out}).code, 0);
    const std::vector<LogLine> log = ReadLog(out);
    ASSERT_EQ(log.size(), 12u);
    EXPECT_EQ(log[0].tick, 4294967220ul);
    EXPECT_EQ(log[11].tick, (4294967200ul + 20ul * log[11].call) % 4294967296ul);
    EXPECT_LT(log[11].tick, 1000ul);
}

TEST(Render, ExportsTheTenPictures) {
    const std::string out = FreshFolder("art");
    ASSERT_EQ(RunVorlune({"export-art", out}).code, 0);
    struct Size {
        const char* name;
        int width, height, channels;
    };
    const Size sizes[] = {{"textleftdata", 512, 512, 3},       {"textrightdata", 512, 512, 3},
                          {"textelectrondata", 128, 128, 3},   {"textelectronalphadata", 128, 128, 1},
                          {"texttext1data", 512, 512, 3},      {"texttext2data", 512, 512, 3},
                          {"texttext3data", 256, 512, 3},      {"textgarbagedata", 512, 1024, 3},
                          {"textfloordata", 512, 512, 3},      {"textsmileydata", 256, 128, 3}};
    for (const Size& s : sizes) {
        Picture p;
        ASSERT_TRUE(ReadPng(out + "/" + s.name + ".png", &p)) << s.name;
        EXPECT_EQ(p.width, s.width);
        EXPECT_EQ(p.height, s.height);
        EXPECT_EQ(p.channels, s.channels);
    }
}

TEST(Render, BenchEndsWithTheFrameTime) {
    struct Case {
        std::vector<std::string> options;
        const char* path;  // what the path line must say
        bool onepixel;
    };
    const std::vector<Case> cases = {
        {{"--scene", "smiley"}, "path: fast", false},
        {{"--scene", "tower", "--reference"}, "path: reference", false},
        {{"--scene", "tower", "--one-pixel"}, "path: fast", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"bench", "--size", "64x36", "--frames", "3"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome run = RunVorlune(args);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find(c.path), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("size: 64x36 (one pixel drawn)") != std::string::npos, c.onepixel) << run.out;
        const size_t last = run.out.rfind("ms/frame: ");
        ASSERT_NE(last, std::string::npos);
        EXPECT_EQ(run.out.find('\n', last), run.out.size() - 1) << "it is the last line";
    }
}

TEST(Render, WithoutGLItSaysSoAndWritesNothing) {
    // glvnd finds no EGL driver when pointed at a vendor file that is not there.
    const std::string out = FreshFolder("no-gl");
    const std::pair<std::string, std::string> nodriver = {"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json"};
    for (const std::vector<std::string>& args : {std::vector<std::string>{"render", "--frames", "2", "--out", out},
                                                 std::vector<std::string>{"bench", "--frames", "2"}}) {
        const Outcome run = RunVorlune(args, {nodriver});
        EXPECT_EQ(run.code, 1) << args[0] << ": " << run.err;
        EXPECT_EQ(run.err.rfind("vorlune: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
    EXPECT_FALSE(Exists(out));
}

TEST(Render, BadInputGetsOneLineAndAnExitCode) {
    const std::string unwritten = FreshFolder("unwritten");
    const std::string file = FreshFolder("plain-file");
    std::ofstream(file) << "not a folder";
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;  // part of the one line on stderr
    };
    const Case cases[] = {
        {{"render", "--frames", "0", "--out", unwritten}, 2, "render: --frames"},
        {{"render", "--frames", "5"}, 2, "render: --out DIR is required"},
        {{"render", "--out", unwritten}, 2, "render: --frames N is required"},
        {{"render", "--frames", "5", "--out", unwritten, "--size", "0x5"}, 2, "render: --size"},
        {{"render", "--frames", "5", "--out", unwritten, "--size", "big"}, 2, "render: --size"},
        {{"render", "--frames", "5", "--out", unwritten, "--interval", "-3"}, 2, "render: --interval"},
        {{"render", "--frames", "5", "--out", unwritten, "--colour", "red"}, 2, "render: unknown option '--colour'"},
        {{"render", "--frames", "5", "--out", unwritten, "--size"}, 2, "render: --size needs a value"},
        {{"render", "--frames", "2", "--out", unwritten, "extra"}, 2, "render: unexpected argument 'extra'"},
        {{"render", "extra", "--frames", "2", "--out", unwritten}, 2, "render: unexpected argument 'extra'"},
        {{"bench", "--scene", "beach"}, 2, "bench: --scene"},
        {{"bench", "--frames", "x"}, 2, "bench: --frames"},
        {{"bench", "--frames", "2", "tower"}, 2, "bench: unexpected argument 'tower'"},
        {{"export-art"}, 2, "export-art: a folder is required"},
        {{"export-art", unwritten, "extra"}, 2, "export-art: unexpected argument 'extra'"},
        {{"export-art", "--all"}, 2, "export-art: unknown option '--all'"},
        {{"--version", "extra"}, 2, "--version: unexpected argument 'extra'"},
        {{"--fps", "extra"}, 2, "unexpected argument 'extra'"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"render", "--frames", "2", "--out", unwritten, "--renderer", "vulkan"}, 2, "render: --renderer takes fixed or gles, not 'vulkan'"},
        {{"bench", "--renderer", "GLES"}, 2, "bench: --renderer takes fixed or gles, not 'GLES'"},
        {{"render", "--frames", "2\nvorlune: done", "--out", unwritten}, 2, "'2\\x0avorlune: done'"},
        {{"render", "--frames", "2", "--out", "/proc/vorlune-cannot-be"}, 1, "cannot create /proc/vorlune-cannot-be"},
        {{"render", "--frames", "2", "--out", file}, 1, "is not a folder"},
        {{"render", "--frames", "2", "--out", file + "/below"}, 1, "cannot create"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunVorlune(c.args);
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(run.code, c.code) << joined << run.err;
        EXPECT_EQ(run.err.rfind("vorlune: ", 0), 0u) << joined << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << joined << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_TRUE(run.out.empty()) << joined << run.out;
        EXPECT_FALSE(Exists(unwritten)) << joined;
    }
}

TEST(Render, TheVersionIsTheProjectsAndNamesTheLicence) {
    const Outcome run = RunVorlune({"--version"});
    EXPECT_EQ(run.code, 0) << run.err;
    // The version, then the licence in a few words.
    EXPECT_EQ(run.out, "vorlune " VORLUNE_VERSION
                       "\nCopyright (c) 2026 The Vorlune developers\n"
                       "MIT License: free to use, copy, change and share, with no warranty.\n");
}

// A file-size limit that the first tower frame exceeds: the five black fade
// frames before it are small PNGs, the tower frame at 320x180 is tens of
// kilobytes. SIGXFSZ is ignored so that the write fails with EFBIG instead
// of killing the program.
TEST(Render, AWriteErrorLeavesWholeFramesAndALogLineForEach) {
    const std::string out = FreshFolder("size-limit");
    const Outcome run = RunVorlune({"render", "--frames", "20", "--size", "320x180", "--out", out}, {}, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.err, "vorlune: cannot write " + out + "/frame-000006.png: File too large\n");
    EXPECT_TRUE(run.out.empty()) << "no claim of success: " << run.out;
    const std::vector<std::string> expected = {"frame-000001.png", "frame-000002.png", "frame-000003.png",
                                               "frame-000004.png", "frame-000005.png", "frames.tsv"};
    EXPECT_EQ(FolderEntries(out), expected) << "whole frames only, no temporary files";
    for (int k = 1; k <= 5; ++k) {
        Picture frame;
        EXPECT_TRUE(ReadPng(FramePath(out, k), &frame)) << k;
    }
    const std::vector<LogLine> log = ReadLog(out);
    ASSERT_EQ(log.size(), 6u) << "a line for each frame presented, the failed one included";
    for (size_t k = 0; k < log.size(); ++k) EXPECT_EQ(log[k].frame, long(k + 1));
}

// Killed mid-run, with no chance to tidy up: every picture under a frame's
// name is whole, and the log already has a line for each of them.
TEST(Render, AKilledRunLeavesWholeFramesAndTheirLogLines) {
    const std::string out = FreshFolder("killed");
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        execl(VORLUNE_PROGRAM, VORLUNE_PROGRAM, "render", "--frames", "100000", "--size", "96x54", "--out", out.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 600 && !Exists(FramePath(out, 40)); ++i) usleep(50000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    long pictures = 0;
    for (const std::string& name : FolderEntries(out)) {
        if (name == "frames.tsv") continue;
        if (name.rfind("frame-", 0) != 0) continue;  // a temporary file may be caught mid-write
        Picture frame;
        EXPECT_TRUE(ReadPng(out + "/" + name, &frame)) << name;
        ++pictures;
    }
    EXPECT_GE(pictures, 40);
    EXPECT_GE(long(ReadLog(out).size()), pictures) << "every frame written has its log line";
}

// 16384x16384 frames need gigabytes. Under a 4 GB address-space limit the
// surface fits but render's read-back buffer does not; under 1.5 GB the
// surface itself cannot be had, which Mesa does not report: it draws nothing.
// Either way the program says so, exits 1 and writes nothing.
TEST(Render, AFrameTooLargeForMemoryGetsOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    const std::string out = FreshFolder("huge");
    struct Case {
        std::vector<std::string> args;
        rlim_t kilobytes;
    };
    const Case cases[] = {
        {{"render", "--frames", "1", "--size", "16384x16384", "--out", out}, 4000000},
        {{"bench", "--frames", "1", "--size", "16384x16384"}, 1500000},
    };
    for (const Case& c : cases) {
        const rlim_t bytes = c.kilobytes * 1024;
        const Outcome run = RunVorlune(c.args, {}, [bytes] {
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
        });
        EXPECT_EQ(run.code, 1) << c.args[0] << ": " << run.err;
        EXPECT_EQ(run.err, "vorlune: not enough memory for 16384x16384 frames\n") << c.args[0];
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(Exists(out));
    }
}
