// recorder: `vorlune record`'s video encoder, which lives in the recorder
// module (vorlune-record.so, from the vorlune-record package) so that the
// rest of the program never loads a codec library. Load finds the module
// beside the program (a build tree) or in the installed library folder.
#pragma once
#include <cstdint>
#include <string>

#include "host/headless/recorder_api.h"
#include "host/headless/video_format.h"

class Recorder {
public:
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder();

    // False, with one line in `error`, when the module is not installed or
    // cannot be loaded.
    bool Load(std::string* error);
    bool Open(const std::string& path, int width, int height, int fps, VideoQuality quality, std::string* error);
    // `rgb` holds height rows of width * 3 bytes, bottom row first (as GL reads them).
    bool Write(const uint8_t* rgb, std::string* error);
    // Drains the encoder, writes the trailer and renames the file into place.
    bool Finish(std::string* error);
    long long Frames() const;

private:
    const RecorderApi* api_ = nullptr;
    RecorderEncoder* encoder_ = nullptr;
};
