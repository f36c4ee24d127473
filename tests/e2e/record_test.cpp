// vorlune record, checked as a player sees its files: the container and
// codec the extension asks for, the size, rate, frame count and duration,
// and frames that match what `render` draws at the same moments.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pty.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/program_run.h"
#include "support/video_reader.h"

namespace {
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

long long FileSize(const std::string& path) { return static_cast<long long>(ReadBytes(path).size()); }

// render's picture after timer message `call`: the last frame it presented
// in that call (a call may present a fade frame and a scene's first frame).
Picture RenderedAfterCall(const std::string& folder, const std::vector<LogLine>& log, long call) {
    Picture picture;
    EXPECT_TRUE(ReadPng(FramePath(folder, LastFrameOfCall(log, call)), &picture)) << "no rendered frame for call " << call;
    return picture;
}

// One run of render to compare with: 60 calls at the default 20 ms, the
// clock of record at its default 50 frames a second.
struct Reference {
    std::string folder;
    std::vector<LogLine> log;
};
const Reference& RenderedReference() {
    static Reference reference = [] {
        Reference r;
        r.folder = FreshFolder("record-reference");
        const Outcome run = RunVorlune({"render", "--frames", "70", "--size", "160x90", "--out", r.folder});
        EXPECT_EQ(run.code, 0) << run.err;
        r.log = ReadLog(r.folder);
        return r;
    }();
    return reference;
}

TEST(Record, EachFormatIsWhatItsExtensionSaysAndShowsTheRenderedFrames) {
    struct Case {
        const char* extension;
        const char* codec;
        const char* container;  // part of the demuxer's name
        double psnr;            // dB that a frame must reach against render's
    };
    // yuv420p keeps colour at half the resolution: on this picture of
    // one-pixel coloured traces that alone, with no codec at all, costs
    // 28.7 dB at 160x90 (measured by converting a rendered frame to yuv420p
    // and back with swscale). The codecs lose a few dB more, so 23 dB (an
    // RMS error of about 18 levels of 255). GIF's 256 dithered colours keep
    // 18 dB. Either way the right frame must also score well above the
    // frame a tenth of a second off, which the second check proves.
    const Case cases[] = {
        {".mp4", "h264", "mp4", 23.0},
        {".webm", "vp9", "webm", 23.0},
        {".webp", "webp", "webp", 23.0},
        {".gif", "gif", "gif", 18.0},
    };
    const Reference& reference = RenderedReference();
    for (const Case& c : cases) {
        const std::string out = FreshFolder("clip") + c.extension;
        // At high quality, whose losses the bounds above describe (the
        // qualities' own order is the next test's).
        std::vector<std::string> args = {"record", out, "--frames", "60", "--size", "160x90"};
        if (std::string(c.extension) != ".gif") args.insert(args.end(), {"--quality", "high"});
        const Outcome run = RunVorlune(args);
        ASSERT_EQ(run.code, 0) << c.extension << ": " << run.err;
        EXPECT_EQ(run.out, "vorlune: 60 frames, 1.2 s at 160x90 in " + out + "\n");
        EXPECT_EQ(run.err, "") << "only the summary when stderr is no terminal";
        Video video;
        std::string error;
        ASSERT_TRUE(ReadVideo(out, &video, &error)) << error;
        EXPECT_EQ(video.streams, 1) << c.extension;
        EXPECT_EQ(video.codec, c.codec);
        EXPECT_NE(video.container.find(c.container), std::string::npos) << video.container;
        EXPECT_EQ(video.width, 160);
        EXPECT_EQ(video.height, 90);
        // An animated WebP shows a run of equal frames (the black start) as
        // one longer frame; the others keep every frame.
        if (std::string(c.extension) != ".webp") {
            EXPECT_EQ(video.frames.size(), 60u) << c.extension;
        }
        ASSERT_FALSE(video.frames.empty());
        if (std::string(c.extension) == ".mp4") {
            EXPECT_NEAR(video.fps, 50.0, 0.01);
            EXPECT_NEAR(video.duration, 1.2, 0.021);
            EXPECT_TRUE(video.indexfirst) << "the moov atom belongs before the media data";
        }
        if (std::string(c.extension) != ".mp4") {
            EXPECT_NEAR(video.duration, 1.2, 0.021) << c.extension;
        }
        for (long k : {3L, 10L, 40L, 60L}) {
            const Picture expected = RenderedAfterCall(reference.folder, reference.log, k);
            const Picture& decoded = video.At(double(k - 1) / 50.0 + video.starts[0]);
            const double right = Psnr(decoded, expected);
            EXPECT_GE(right, c.psnr) << c.extension << " frame " << k;
            if (k >= 10) {
                const double wrong = Psnr(decoded, RenderedAfterCall(reference.folder, reference.log, k - 5));
                EXPECT_GT(right, wrong + 3.0) << c.extension << " frame " << k << " looks like frame " << k - 5;
            }
        }
    }
}

TEST(Record, BadInputIsAUsageErrorAndWritesNothing) {
    const std::string folder = FreshFolder("record-bad");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"record", folder + "/a.avi"}, "record: " + folder + "/a.avi is not .mp4, .webm, .webp or .gif"},
        {{"record", folder + "/.mp4"}, "is not .mp4"},
        {{"record"}, "record: the output file is required"},
        {{"record", folder + "/a.mp4", "--size", "161x90"}, "record: .mp4 needs an even width and height, not 161x90 (try 162x90)"},
        {{"record", folder + "/a.webm", "--size", "160x91"}, "record: .webm needs an even width and height"},
        {{"record", folder + "/a.mp4", "--seconds", "2", "--frames", "10"}, "record: give --seconds or --frames, not both"},
        {{"record", folder + "/a.mp4", "--frames", "0"}, "record: that is no frames at all"},
        {{"record", folder + "/a.mp4", "--seconds", "0"}, "record: that is no frames at all"},
        {{"record", folder + "/a.mp4", "--seconds", "0.001"}, "record: that is no frames at all"},
        {{"record", folder + "/a.mp4", "--seconds", "ten"}, "record: --seconds"},
        {{"record", folder + "/a.mp4", "--fps", "0"}, "record: --fps"},
        {{"record", folder + "/a.mp4", folder + "/b.mp4"}, "record: unexpected argument"},
        {{"record", folder + "/a.mp4", "--loud"}, "record: unknown option '--loud'"},
        {{"record", folder + "/a.mp4", "--quality", "best"}, "record: --quality takes low, medium, high or lossless, not 'best'"},
        {{"record", folder + "/a.mp4", "--renderer", "soft"}, "record: --renderer takes fixed or gles, not 'soft'"},
        {{"record", folder + "/a.gif", "--quality", "lossless"}, "record: .gif has one quality (256 colours): leave out --quality lossless"},
        // Past what the encoders open: a usage error naming the limit.
        {{"record", folder + "/a.mp4", "--size", "16384x16384"}, "record: .mp4 takes sizes up to 8192x8192, not 16384x16384"},
        {{"record", folder + "/a.GIF", "--size", "64x16384"}, "record: .gif takes sizes up to 16000x16000, not 64x16384"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunVorlune(c.args);
        EXPECT_EQ(run.code, 2) << c.says << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_TRUE(FolderEntries(folder).empty()) << c.says;
    }
    // An odd size is fine where the codec takes it.
    const Outcome gif = RunVorlune({"record", FreshFolder("record-odd") + ".gif", "--frames", "3", "--size", "33x17"});
    EXPECT_EQ(gif.code, 0) << gif.err;
}

// An extension in capitals, or mixed, is the same format.
TEST(Record, ExtensionsMatchWhateverTheirCase) {
    const std::pair<const char*, const char*> cases[] = {{"CLIP.MP4", "h264"}, {"clip.WebM", "vp9"}, {"Clip.Gif", "gif"}};
    const std::string folder = FreshFolder("record-case");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    for (const auto& [name, codec] : cases) {
        const std::string out = folder + "/" + name;
        const Outcome run = RunVorlune({"record", out, "--frames", "3", "--size", "64x36"});
        ASSERT_EQ(run.code, 0) << name << ": " << run.err;
        Video video;
        std::string error;
        ASSERT_TRUE(ReadVideo(out, &video, &error)) << error;
        EXPECT_EQ(video.codec, codec) << name;
    }
}

// --quality trades bytes for fidelity: each step up a larger file and
// frames closer to render's; lossless gives render's frames exactly, in
// every format that has it; the default is medium.
TEST(Record, QualityTradesSizeForFidelityAndLosslessIsExact) {
    const std::string folder = FreshFolder("quality-reference");
    ASSERT_EQ(RunVorlune({"render", "--frames", "40", "--size", "320x180", "--start-tick", "4000", "--out", folder}).code,
              0);
    const std::vector<LogLine> log = ReadLog(folder);
    // The mean PSNR over the tower scene's frames (from call 6, after the
    // black start), and whether every frame is render's exactly.
    struct Fidelity {
        double psnr = 0;
        bool exact = true;
    };
    const auto measure = [&](const std::string& clip) {
        Video video;
        std::string error;
        EXPECT_TRUE(ReadVideo(clip, &video, &error)) << error;
        Fidelity fidelity;
        int finite = 0;
        for (long k = 1; k <= 30 && !video.frames.empty(); ++k) {
            const double psnr = Psnr(video.At(double(k - 1) / 50.0 + video.starts[0]), RenderedAfterCall(folder, log, k));
            if (!std::isinf(psnr)) fidelity.exact = false;
            if (k >= 6 && !std::isinf(psnr)) fidelity.psnr += psnr, ++finite;
        }
        if (finite > 0) fidelity.psnr /= finite;
        return fidelity;
    };
    const auto record = [&](const std::string& clip, const std::vector<std::string>& more) {
        std::vector<std::string> args = {"record", clip, "--frames", "30", "--size", "320x180", "--start-tick", "4000"};
        args.insert(args.end(), more.begin(), more.end());
        const Outcome run = RunVorlune(args);
        EXPECT_EQ(run.code, 0) << clip << ": " << run.err;
        return FileSize(clip);
    };
    for (const char* extension : {".mp4", ".webm", ".webp"}) {
        long long lastsize = 0;
        double lastpsnr = 0;
        for (const char* quality : {"low", "medium", "high", "lossless"}) {
            const std::string clip = FreshFolder(std::string("quality-") + quality) + extension;
            const long long size = record(clip, {"--quality", quality});
            const Fidelity fidelity = measure(clip);
            EXPECT_GT(size, lastsize) << extension << " " << quality << " is no larger than the step below";
            lastsize = size;
            if (std::string(quality) == "lossless") {
                EXPECT_TRUE(fidelity.exact) << extension << ": lossless frames differ from render's";
            } else {
                EXPECT_FALSE(fidelity.exact) << extension << " " << quality;
                EXPECT_GT(fidelity.psnr, lastpsnr) << extension << " " << quality << " is no closer than the step below";
                lastpsnr = fidelity.psnr;
            }
        }
    }
    const std::string plain = FreshFolder("quality-default") + ".mp4", medium = FreshFolder("quality-medium") + ".mp4";
    record(plain, {});
    record(medium, {"--quality", "medium"});
    EXPECT_EQ(ReadBytes(plain), ReadBytes(medium)) << "the default is medium";
}

// The saver's package without the recorder's: record says in one line what
// to install, after the usage checks and before anything is drawn or
// written. A module that will not load says why, also in one line.
TEST(Record, WithoutTheRecorderItSaysWhatToInstall) {
    const std::string folder = FreshFolder("no-recorder");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string program = folder + "/vorlune";
    {
        std::ifstream from(VORLUNE_PROGRAM, std::ios::binary);
        std::ofstream to(program, std::ios::binary);
        to << from.rdbuf();
    }
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    struct Case {
        const char* module;  // what lies where the module belongs, or nullptr
        std::string says;
    };
    const Case cases[] = {
        {nullptr, "vorlune: record needs the recorder, which is not installed: install the vorlune-record package\n"},
        {"not a library", "vorlune: cannot load the recorder: "},
    };
    for (const Case& c : cases) {
        if (c.module != nullptr) std::ofstream(folder + "/vorlune-record.so") << c.module;
        const Outcome run = RunProgram(program, {"record", folder + "/clip.mp4", "--frames", "5", "--size", "64x36"});
        EXPECT_EQ(run.code, 1) << run.err;
        EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_FALSE(Exists(folder + "/clip.mp4"));
        EXPECT_FALSE(Exists(folder + "/.clip.mp4.part"));
        EXPECT_EQ(RunProgram(program, {"record", folder + "/clip.mp4", "--fps", "0"}).code, 2) << "usage errors first";
    }
}

TEST(Record, SecondsAndRateSetTheFrameCount) {
    const std::string out = FreshFolder("record-rate") + ".mp4";
    const Outcome run = RunVorlune({"record", out, "--seconds", "0.5", "--fps", "30", "--size", "64x36"});
    ASSERT_EQ(run.code, 0) << run.err;
    Video video;
    std::string error;
    ASSERT_TRUE(ReadVideo(out, &video, &error)) << error;
    EXPECT_EQ(video.frames.size(), 15u);  // 0.5 s at 30 frames a second
    EXPECT_NEAR(video.fps, 30.0, 0.01);
}

// Interrupted part way: a whole file of the frames drawn so far, and an exit
// code that says it was interrupted.
TEST(Record, AnInterruptedRecordingIsAPlayableFile) {
    for (int signal : {SIGINT, SIGTERM}) {
        const std::string out = FreshFolder("record-stopped") + ".mp4";
        const std::string err = out + ".err";
        const pid_t pid = fork();
        if (pid == 0) {
            if (!std::freopen(err.c_str(), "w", stderr) || !std::freopen((out + ".out").c_str(), "w", stdout)) _exit(126);
            execl(VORLUNE_PROGRAM, VORLUNE_PROGRAM, "record", out.c_str(), "--frames", "100000", "--size", "320x180",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        sleep(3);
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the program";
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        Video video;
        std::string error;
        ASSERT_TRUE(ReadVideo(out, &video, &error)) << error;
        EXPECT_GT(video.frames.size(), 5u);
        EXPECT_LT(video.frames.size(), 100000u);
        EXPECT_NEAR(video.duration, double(video.frames.size()) / 50.0, 0.05);
        // Every frame drawn before the signal is in the file: the queued
        // ones are encoded before the trailer.
        std::ifstream summary(out + ".out");
        std::string line;
        std::getline(summary, line);
        EXPECT_EQ(line.rfind("vorlune: " + std::to_string(video.frames.size()) + " frames, ", 0), 0u) << line;
        EXPECT_NE(line.find("(interrupted)"), std::string::npos) << line;
    }
}

// A file-size limit hit part way: one line, exit 1, and nothing under the
// file's name (SIGXFSZ ignored, so that the write fails with EFBIG).
TEST(Record, AWriteErrorEndsWithOneLineAndNoFile) {
    const std::string folder = FreshFolder("record-limit");
    ASSERT_EQ(RunVorlune({"render", "--frames", "1", "--size", "8x8", "--out", folder}).code, 0);  // makes the folder
    const std::string out = folder + "/clip.mp4";
    const Outcome run = RunVorlune({"record", out, "--frames", "400", "--size", "320x180"}, {}, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{200000, 200000};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.err, "vorlune: cannot write " + out + ": File too large\n");
    EXPECT_EQ(run.out, "") << "no claim of success";
    EXPECT_FALSE(Exists(out));
    for (const std::string& name : FolderEntries(folder)) EXPECT_EQ(name.find("clip"), std::string::npos) << name;
}

// On a terminal both commands show a progress bar on stderr, redrawn in
// place, and clear it for the summary; --quiet keeps it off.
TEST(Record, AProgressBarOnATerminal) {
    const std::string clip = FreshFolder("record-tty") + ".mp4", folder = FreshFolder("render-tty");
    struct Case {
        std::vector<std::string> args;
        bool bar;
        std::string summary;
    };
    const Case cases[] = {
        {{"record", clip, "--frames", "40", "--size", "64x36"}, true, "vorlune: 40 frames, 0.8 s at 64x36 in " + clip},
        {{"record", clip, "--frames", "40", "--size", "64x36", "--quiet"}, false, "vorlune: 40 frames, 0.8 s at 64x36 in " + clip},
        {{"render", "--frames", "40", "--size", "64x36", "--out", folder}, true, "vorlune: 40 frames at 64x36 in " + folder},
    };
    for (const Case& c : cases) {
        int terminal = -1;
        const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (pid == 0) {
            std::vector<char*> argv{const_cast<char*>(VORLUNE_PROGRAM)};
            for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(VORLUNE_PROGRAM, argv.data());
            _exit(127);
        }
        std::string shown;
        char buffer[4096];
        for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, size_t(n));
        close(terminal);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
        const size_t bar = shown.find("\r[");
        EXPECT_EQ(bar != std::string::npos, c.bar) << shown;
        if (c.bar) {
            EXPECT_LT(bar, shown.rfind(c.summary)) << "the bar comes before the summary";
            EXPECT_NE(shown.find(" frames/s, ", bar), std::string::npos) << shown;
            EXPECT_NE(shown.find("] 40/40 frames", bar), std::string::npos) << "the bar reaches the end: " << shown;
            EXPECT_NE(shown.find("s left"), std::string::npos) << shown;
        }
        // The summary comes last, after the bar was cleared.
        const size_t summary = shown.rfind(c.summary);
        ASSERT_NE(summary, std::string::npos) << shown;
        EXPECT_EQ(shown.substr(summary + c.summary.size()), "\r\n") << "nothing after the summary";
    }
}
}  // namespace
