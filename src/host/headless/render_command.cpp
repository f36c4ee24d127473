// vorlune render: runs timer messages on the virtual clock until N frames
// have been presented, writing every K-th frame as PNG and one log line per
// frame to frames.tsv.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/headless/commands.h"
#include "host/headless/png_writer.h"
#include "host/headless/progress.h"
#include "host/headless/virtual_window.h"
#include "host/native/options.h"
#include "scene/tower_frame.h"
#include "scene/world.h"
#include "util/gl.h"

namespace {
struct RenderRun {
    long long frames = 0;  // to present
    // 1 saves every presented frame as PNG.
    long long every = 1;
    std::string out;
    int width = 1280, height = 720;
    VirtualWindow* window = nullptr;
    std::FILE* log = nullptr;
    long long presented = 0;
    // Two frames' worth: the GL readback in the first half, the flipped copy in the second.
    std::vector<uint8_t> pixels;
    std::string logpath;
    std::string failure;  // the first write error, if any
    Progress* progress = nullptr;
};
// Kept global because PresentToFile takes no arguments. RunRender fills it before the first Timer
// call.
RenderRun run;

// Reads the frame back (GL's bottom row first) and writes it top row first.
// The buffer was sized before the first frame.
bool WriteFrame(const std::string& path) {
    // At 1280x720 a row is 3840 bytes, and each half of the buffer is 2764800 bytes.
    const size_t stride = size_t(run.width) * 3;
    uint8_t* gl = run.pixels.data();
    uint8_t* flipped = gl + stride * size_t(run.height);
    // No row padding, so the readback matches the stride used to flip it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, run.width, run.height, GL_RGB, GL_UNSIGNED_BYTE, gl);
    // File row y takes GL row height - 1 - y. With 720 rows, file row 0 takes GL row 719.
    for (int y = 0; y < run.height; ++y)
        std::memcpy(flipped + stride * size_t(y), gl + stride * size_t(run.height - 1 - y), stride);
    // Level 1 rather than WritePng's default of 6: less time per frame for a larger file.
    return WritePng(path, run.width, run.height, 3, flipped, 1);
}

void PresentToFile() {
    // Presents past the requested count, or after a failure, do nothing: no log line and no PNG.
    if (run.presented >= run.frames || !run.failure.empty()) return;
    ++run.presented;
    // Each line is flushed as its frame is presented, so that whatever ends
    // the run, the log covers every frame presented up to then.
    std::fprintf(run.log, "%lld\t%u\t%u\t%d\t%d\n", run.presented, run.window->Calls(), run.window->Tick(), state,
                 state_i);
    // ferror also catches an earlier failed write that fflush alone might not report.
    if (std::fflush(run.log) != 0 || std::ferror(run.log)) {
        run.failure = "cannot write " + run.logpath + ": " + std::strerror(errno);
        return;
    }
    run.progress->Update(run.presented);
    // With --every 10, frames 10, 20 and 30 are saved, while the log still gets a line for every
    // frame.
    if (run.presented % run.every == 0) {
        char name[32];
        // Frame 42 becomes /frame-000042.png. The zero padding keeps the names in order up to
        // 999999.
        std::snprintf(name, sizeof name, "/frame-%06lld.png", run.presented);
        if (!WriteFrame(run.out + name)) run.failure = "cannot write " + run.out + name + ": " + std::strerror(errno);
    }
}

bool MakeFolder(const std::string& path, std::string* error) {
    std::string partial;
    // Creates each prefix that ends before a slash, then the whole path, skipping the empty prefix
    // of an absolute path. a/b/c tries a, a/b and a/b/c; /x/y tries /x and /x/y.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || (path[i] == '/' && i > 0)) {
            partial = path.substr(0, i);
            if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) {
                *error = "cannot create " + partial + ": " + std::strerror(errno);
                return false;
            }
        }
    }
    // EEXIST is also returned when a plain file has the name, so the result is checked to be a
    // folder.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *error = path + " is not a folder";
        return false;
    }
    return true;
}
}  // namespace

int RunRender(const Arguments& args) {
    uint32_t starttick = 0, interval = 20;
    bool quiet = false;
    Renderer renderer = Renderer::Fixed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--reference") {
            referencedrawing = true;
            continue;
        }
        if (option == "--quiet") {
            quiet = true;
            continue;
        }
        if (option.empty() || option[0] != '-') throw UsageError{"render: unexpected argument '" + option + "'"};
        if (i + 1 >= args.size()) throw UsageError{"render: " + option + " needs a value"};
        const std::string& value = args[++i];
        // Only --interval parses into this. The value is capped at 60000, so it fits in the
        // uint32_t.
        long long number = 0;
        if (option == "--frames") {
            if (!ParseCount(value, 100000000, &run.frames)) throw UsageError{"render: --frames takes a whole number from 1, not '" + value + "'"};
        } else if (option == "--every") {
            if (!ParseCount(value, 100000000, &run.every)) throw UsageError{"render: --every takes a whole number from 1, not '" + value + "'"};
        } else if (option == "--out") {
            if (value.empty()) throw UsageError{"render: --out needs a folder"};
            run.out = value;
        } else if (option == "--size") {
            if (!ParseSize(value, &run.width, &run.height)) throw UsageError{"render: --size takes WxH from 1x1 to 16384x16384, not '" + value + "'"};
        } else if (option == "--start-tick") {
            if (!ParseTick(value, &starttick)) throw UsageError{"render: --start-tick takes 0 to 4294967295, not '" + value + "'"};
        } else if (option == "--renderer") {
            if (!ParseRenderer(value, &renderer)) throw UsageError{"render: --renderer takes fixed or gles, not '" + value + "'"};
        } else if (option == "--interval") {
            if (!ParseCount(value, 60000, &number)) throw UsageError{"render: --interval takes milliseconds from 1 to 60000, not '" + value + "'"};
            interval = uint32_t(number);
        } else {
            throw UsageError{"render: unknown option '" + option + "'"};
        }
    }
    // run.frames stays 0 unless --frames set it.
    if (run.frames == 0) throw UsageError{"render: --frames N is required"};
    if (run.out.empty()) throw UsageError{"render: --out DIR is required"};

    // GL first, so that a machine without it gets no half-made output folder.
    std::string error;
    VirtualWindow window;
    run.window = &window;
    // PresentToFile reads run.window, which is why it is set just above.
    InstallVirtualClock(PresentToFile);
    if (!window.Open(run.width, run.height, starttick, interval, &error, renderer)) {
        std::fprintf(stderr, "vorlune: %s\n", error.c_str());
        return 1;
    }
    // The frame buffer is had before anything is written, so that a size
    // too large for memory writes nothing.
    try {
        // Doubled for the two halves WriteFrame uses.
        run.pixels.resize(size_t(run.width) * 3 * size_t(run.height) * 2);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vorlune: not enough memory for %dx%d frames\n", run.width, run.height);
        return 1;
    }
    if (!MakeFolder(run.out, &error)) {
        std::fprintf(stderr, "vorlune: %s\n", error.c_str());
        return 1;
    }
    // Also stored in run, for the error messages PresentToFile builds.
    const std::string& logpath = run.logpath = run.out + "/frames.tsv";
    run.log = std::fopen(logpath.c_str(), "w");
    if (run.log == nullptr) {
        std::fprintf(stderr, "vorlune: cannot write %s: %s\n", logpath.c_str(), std::strerror(errno));
        return 1;
    }
    std::fprintf(run.log, "frame\tcall\ttick\tstate\tstate_i\n");
    // A failure here is held in run.failure, so the loop below never runs and the message is
    // printed at the end.
    if (std::fflush(run.log) != 0) run.failure = "cannot write " + logpath + ": " + std::strerror(errno);

    Progress progress(run.frames, quiet);
    run.progress = &progress;
    while (run.presented < run.frames && run.failure.empty()) window.Timer();
    progress.End();
    // fclose can report a write that failed late, but an earlier failure keeps its own message.
    if (std::fclose(run.log) != 0 && run.failure.empty()) run.failure = "cannot write " + logpath + ": " + std::strerror(errno);
    if (!run.failure.empty()) {
        std::fprintf(stderr, "vorlune: %s\n", run.failure.c_str());
        return 1;
    }
    std::printf("vorlune: %lld frames at %dx%d in %s\n", run.presented, run.width, run.height, run.out.c_str());
    return 0;
}
