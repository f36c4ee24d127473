// recorder_module: the recorder module's entry, the video encoder behind
// the plain interface of recorder_api.h.
#include <cstdio>
#include <new>

#include "host/headless/recorder_api.h"
#include "host/recorder/video_encoder.h"
#include "host/native/version.h"

// Wraps VideoEncoder so the C table can hand out an opaque pointer.
struct RecorderEncoder {
    VideoEncoder encoder;
};

namespace {
// snprintf cuts the message to errorsize - 1 bytes and terminates it.
void Say(const std::string& text, char* error, size_t errorsize) { std::snprintf(error, errorsize, "%s", text.c_str()); }

RecorderEncoder* Open(const char* path, int width, int height, int fps, int quality, char* error,
                      size_t errorsize) {
    // nothrow new turns lack of memory into a message rather than an exception crossing the C
    // table.
    RecorderEncoder* made = new (std::nothrow) RecorderEncoder;
    if (made == nullptr) {
        Say("not enough memory for the encoder", error, errorsize);
        return nullptr;
    }
    std::string why;
    if (!made->encoder.Open(path, width, height, fps, static_cast<VideoQuality>(quality), &why)) {
        Say(why, error, errorsize);
        // Deleting a half-opened encoder runs its destructor, which releases FFmpeg state and
        // removes its temporary file.
        delete made;
        return nullptr;
    }
    return made;
}

bool Write(RecorderEncoder* made, const uint8_t* rgb, char* error, size_t errorsize) {
    std::string why;
    if (made->encoder.Write(rgb, &why)) return true;
    Say(why, error, errorsize);
    return false;
}

bool Finish(RecorderEncoder* made, char* error, size_t errorsize) {
    std::string why;
    if (made->encoder.Finish(&why)) return true;
    Say(why, error, errorsize);
    return false;
}

long long Frames(RecorderEncoder* made) { return made->encoder.Frames(); }

// The only place a RecorderEncoder is freed; Finish leaves it for the caller to close.
void Close(RecorderEncoder* made) { delete made; }

const RecorderApi kApi = {VORLUNE_VERSION, Open, Write, Finish, Frames, Close};
}  // namespace

// An unmangled name with default visibility, so the loaded module's table can be looked up by
// name.
extern "C" __attribute__((visibility("default"))) const RecorderApi* VorluneRecorderV2() { return &kApi; }
