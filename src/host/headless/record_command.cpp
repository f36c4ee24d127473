// vorlune record OUT: draws the saver on the virtual clock (video frame k,
// from 1, is the picture after the timer message at T + floor(k * 1000 / F))
// and writes it as a video. Drawing and encoding overlap: the encoder runs
// on a thread of its own, fed through a queue of a few frame buffers, so
// memory stays bounded whichever side is slower. SIGINT or SIGTERM ends the
// recording early with a whole, playable file of the frames drawn so far.
#include <atomic>
#include <csignal>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "host/headless/commands.h"
#include "host/headless/progress.h"
#include "host/headless/recorder.h"
#include "host/headless/video_format.h"
#include "host/headless/virtual_window.h"
#include "host/native/options.h"
#include "util/gl.h"

namespace {
constexpr size_t kQueuedFrames = 4;  // frame buffers in flight between drawing and encoding

// Written only by the handler and read by the drawing loop; it holds the number of the last signal
// that arrived.
volatile std::sig_atomic_t stopsignal = 0;
void NoteStopSignal(int signal) { stopsignal = signal; }

// Recording reads each frame back in its own loop, so this hook has nothing to do.
void NoPresent() {}

// Buffers go round: free -> drawn into -> queued -> encoded -> free.
class FrameQueue {
public:
    // Every buffer is allocated here, up front, and starts on the free list, so a size too big for
    // memory fails before any drawing.
    FrameQueue(size_t count, size_t bytes) : buffers_(count, std::vector<uint8_t>(bytes)) {
        for (auto& buffer : buffers_) free_.push_back(&buffer);
    }
    std::vector<uint8_t>* TakeFree() { return Take(&free_); }
    void GiveFree(std::vector<uint8_t>* buffer) { Give(&free_, buffer); }
    std::vector<uint8_t>* TakeDrawn() { return Take(&drawn_); }  // nullptr once closed and empty
    void GiveDrawn(std::vector<uint8_t>* buffer) { Give(&drawn_, buffer); }
    // After Close, TakeDrawn still hands out every buffer already queued before it returns
    // nullptr, so no drawn frame is dropped.
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

private:
    std::vector<uint8_t>* Take(std::deque<std::vector<uint8_t>*>* from) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate also covers spurious wakeups.
        changed_.wait(lock, [&] { return !from->empty() || closed_; });
        // nullptr only when the list is empty and the queue is closed.
        if (from->empty()) return nullptr;
        std::vector<uint8_t>* buffer = from->front();
        from->pop_front();
        return buffer;
    }
    void Give(std::deque<std::vector<uint8_t>*>* to, std::vector<uint8_t>* buffer) {
        std::lock_guard<std::mutex> lock(mutex_);
        to->push_back(buffer);
        // notify_all, because both threads wait on the one condition variable for different lists.
        changed_.notify_all();
    }
    std::vector<std::vector<uint8_t>> buffers_;
    std::deque<std::vector<uint8_t>*> free_, drawn_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
};

}  // namespace

int RunRecord(const Arguments& args) {
    std::string out;
    // -1 means --frames was not given.
    long long frames = -1, fps = 50;
    std::string secondstext;
    bool haveseconds = false;
    int width = 1280, height = 720;
    uint32_t starttick = 0;
    bool quiet = false;
    VideoQuality quality = kDefaultQuality;
    Renderer renderer = Renderer::Fixed;
    std::string qualitytext;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--quiet") {
            quiet = true;
            continue;
        }
        if (option.empty() || option[0] != '-') {
            if (!out.empty()) throw UsageError{"record: unexpected argument '" + option + "'"};
            out = option;
            continue;
        }
        // Every option past this check takes a value.
        if (option != "--frames" && option != "--seconds" && option != "--fps" && option != "--size" &&
            option != "--start-tick" && option != "--quality" &&
            option != "--renderer")
            throw UsageError{"record: unknown option '" + option + "'"};
        if (i + 1 >= args.size()) throw UsageError{"record: " + option + " needs a value"};
        const std::string& value = args[++i];
        if (option == "--frames") {
            // An explicit 0 is stored so that it reaches the "no frames at all" error.
            if (value == "0") frames = 0;
            else if (!ParseCount(value, 100000000, &frames)) throw UsageError{"record: --frames takes a whole number from 1, not '" + value + "'"};
        } else if (option == "--seconds") {
            // Kept as text until all options are read, because turning it into frames needs the
            // final --fps, whichever order the options came in.
            secondstext = value;
            haveseconds = true;
        } else if (option == "--fps") {
            if (!ParseCount(value, 120, &fps)) throw UsageError{"record: --fps takes 1 to 120, not '" + value + "'"};
        } else if (option == "--renderer") {
            if (!ParseRenderer(value, &renderer)) throw UsageError{"record: --renderer takes fixed or gles, not '" + value + "'"};
        } else if (option == "--quality") {
            if (!ParseQuality(value, &quality))
                throw UsageError{"record: --quality takes low, medium, high or lossless, not '" + value + "'"};
            qualitytext = value;
        } else if (option == "--size") {
            if (!ParseSize(value, &width, &height)) throw UsageError{"record: --size takes WxH from 1x1 to 16384x16384, not '" + value + "'"};
        } else {
            if (!ParseTick(value, &starttick)) throw UsageError{"record: --start-tick takes 0 to 4294967295, not '" + value + "'"};
        }
    }
    if (out.empty()) throw UsageError{"record: the output file is required (.mp4, .webm, .webp or .gif)"};
    const VideoFormat* format = VideoFormatFor(out);
    if (format == nullptr) throw UsageError{"record: " + out + " is not .mp4, .webm, .webp or .gif"};
    if (!qualitytext.empty() && std::string(format->extension) == ".gif")
        throw UsageError{"record: .gif has one quality (256 colours): leave out --quality " + qualitytext};
    if (haveseconds) {
        // frames >= 0 means --frames was given, 0 included.
        if (frames >= 0) throw UsageError{"record: give --seconds or --frames, not both"};
        if (!ParseSeconds(secondstext, fps, &frames)) throw UsageError{"record: --seconds takes a number of seconds, not '" + secondstext + "'"};
    }
    // At the default 50 fps this gives 500 frames.
    if (frames < 0) frames = 10 * fps;  // ten seconds
    if (frames == 0) throw UsageError{"record: that is no frames at all"};
    if (width > format->maxside || height > format->maxside)
        throw UsageError{"record: " + std::string(format->extension) + " takes sizes up to " +
                         std::to_string(format->maxside) + "x" + std::to_string(format->maxside) + ", not " +
                         std::to_string(width) + "x" + std::to_string(height)};
    // 1281x721, for example, is refused with the suggestion 1282x722.
    if (format->evensize && (width % 2 != 0 || height % 2 != 0))
        throw UsageError{"record: " + std::string(format->extension) + " needs an even width and height, not " +
                         std::to_string(width) + "x" + std::to_string(height) + " (try " +
                         std::to_string(width + width % 2) + "x" + std::to_string(height + height % 2) + ")"};

    // The encoder first: without the recorder, nothing is drawn.
    Recorder encoder;
    std::string error;
    if (!encoder.Load(&error)) {
        std::fprintf(stderr, "vorlune: %s\n", error.c_str());
        return 1;
    }
    VirtualWindow window;
    InstallVirtualClock(NoPresent);
    // The interval is not used: each call below gives its own tick.
    if (!window.Open(width, height, starttick, 20, &error, renderer)) {
        std::fprintf(stderr, "vorlune: %s\n", error.c_str());
        return 1;
    }
    // fps fits in an int because --fps is capped at 120.
    if (!encoder.Open(out, width, height, int(fps), quality, &error)) {
        std::fprintf(stderr, "vorlune: %s\n", error.c_str());
        return 1;
    }
    // Packed RGB with no row padding, which matches GL_PACK_ALIGNMENT 1 below. At 1280x720 that is
    // 2764800 bytes a buffer, about 11 MB for all four.
    const size_t bytes = size_t(width) * 3 * size_t(height);
    std::unique_ptr<FrameQueue> queue;
    // A size too big for memory ends here with a message, before any frame is drawn.
    try {
        queue = std::make_unique<FrameQueue>(kQueuedFrames, bytes);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vorlune: not enough memory for %dx%d frames\n", width, height);
        return 1;
    }

    // Installed only now, so a signal before this point still ends the program the default way.
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    std::string encodeerror;  // written by the encoding thread until it is joined
    // Set by the encoding thread and read by the drawing loop. Once it is set, the buffers still
    // queued are handed back without being encoded.
    std::atomic<bool> failed{false};
    std::thread encoding([&] {
        // Every buffer goes back to the free list, even after a failure, so the drawing side is
        // never left waiting in TakeFree.
        while (std::vector<uint8_t>* buffer = queue->TakeDrawn()) {
            if (!failed && !encoder.Write(buffer->data(), &encodeerror)) failed = true;
            queue->GiveFree(buffer);
        }
    });
    Progress progress(frames, quiet);
    long long drawn = 0;
    // Rows are read back unpadded, so each one is exactly width * 3 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A signal or an encoder failure is seen only between frames, so the frame being drawn is
    // always finished.
    while (drawn < frames && stopsignal == 0 && !failed) {
        // Blocks while all four buffers are queued or being encoded. This is what bounds memory
        // when encoding is the slower side.
        std::vector<uint8_t>* buffer = queue->TakeFree();
        ++drawn;
        // At 30 fps, frames 1, 2 and 3 are drawn at T + 33, T + 66 and T + 100.
        window.TimerAt(starttick + uint32_t(drawn * 1000 / fps));
        // Read bottom row first, the order Recorder::Write takes.
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, buffer->data());
        queue->GiveDrawn(buffer);
        progress.Update(drawn);
    }
    // Closing only after the loop lets the encoder take every frame still queued before its thread
    // gets nullptr.
    queue->Close();
    // Joined before encodeerror is read or Finish is called, since the thread writes the one and
    // uses the encoder.
    encoding.join();
    progress.End();
    // Finish also runs after an interrupt, so the frames drawn so far make a complete file. After
    // a write failure it is skipped, and the Recorder's destructor closes the encoder.
    if (!failed) encoder.Finish(&encodeerror);
    if (!encodeerror.empty()) {
        std::fprintf(stderr, "vorlune: %s\n", encodeerror.c_str());
        return 1;
    }
    // The frame count comes from the encoder. For example, 500 frames at 50 fps print as 10.0 s.
    std::printf("vorlune: %lld frames, %.1f s at %dx%d in %s%s\n", encoder.Frames(), double(encoder.Frames()) / double(fps),
                width, height, out.c_str(), stopsignal != 0 ? " (interrupted)" : "");
    // 130 and 143 are 128 plus the signal number (SIGINT 2, SIGTERM 15), the usual exit status for
    // a program ended by that signal.
    return stopsignal == SIGINT ? 130 : stopsignal == SIGTERM ? 143 : 0;
}
