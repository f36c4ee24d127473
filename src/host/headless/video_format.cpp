#include "host/headless/video_format.h"

namespace {
// The muxer for each format, and the encoder with the pixel layout it takes.
// The quality settings keep the towers' fine text legible at 1280x720:
// x264 at constant quality 18 ("visually lossless" on its scale) with the
// fast "veryfast" preset, VP9 at constant quality 30 with real-time speed,
// WebP at quality 80, GIF with 256 colours dithered by swscale.
const VideoFormat kFormats[] = {
    {".mp4", "mp4", "libx264", true},
    {".webm", "webm", "libvpx-vp9", true},
    {".webp", "webp", "libwebp_anim", true},
    {".gif", "gif", "gif", false},
};

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

const VideoFormat* VideoFormatFor(const std::string& path) {
    // The extension of the file's name, which must have more than that.
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    for (const VideoFormat& format : kFormats)
        if (EndsWith(name, format.extension) && name.size() > std::string(format.extension).size()) return &format;
    return nullptr;
}
