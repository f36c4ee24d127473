// video_encoder: writes RGB frames as a video file with FFmpeg's libraries,
// the container and codec chosen by the file's extension:
//   .mp4   H.264 (libx264), yuv420p, the index at the front (+faststart)
//   .webm  VP9 (libvpx)
//   .webp  animated WebP (libwebp)
//   .gif   GIF, 256 colours
// The file is written under a hidden temporary name and renamed into place
// by Finish, so a file under the final name is always a whole, playable one.
// It lives in the recorder module, the one part of Vorlune that links
// FFmpeg; the program reaches it through recorder_api.h.
#pragma once
#include <cstdint>
#include <string>

#include "host/headless/video_format.h"

class VideoEncoder {
public:
    VideoEncoder() = default;
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;
    ~VideoEncoder();

    bool Open(const std::string& path, int width, int height, int fps, VideoQuality quality, std::string* error);
    // `rgb` holds height rows of width * 3 bytes, bottom row first (as GL reads them).
    bool Write(const uint8_t* rgb, std::string* error);
    // Drains the encoder, writes the trailer and renames the file into place.
    bool Finish(std::string* error);
    long long Frames() const { return frames_; }

private:
    bool Send(bool flush, std::string* error);
    void Release();

    struct State;
    State* state_ = nullptr;
    std::string path_, temporary_;
    long long frames_ = 0;
};
