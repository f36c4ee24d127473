#include "host/headless/video_format.h"

#include <cctype>

namespace {
// The muxer and the encoder for each format, and the largest side. H.264 and VP9 at 8192: their highest levels, which
// players hold to, end there (H.264's at 8192x4320). WebP and GIF at 16000:
// FFmpeg opens no encoder for frames where (W + 128) x (H + 128) reaches
// 2^28 pixels, which 16000x16000 stays under.
const VideoFormat kFormats[] = {
    {".mp4", "mp4", "libx264", true, 8192},
    {".webm", "webm", "libvpx-vp9", true, 8192},
    {".webp", "webp", "libwebp_anim", true, 16000},
    {".gif", "gif", "gif", false, 16000},
};

// Extensions match whatever their case: OUT.MP4 is an .mp4.
bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}
}  // namespace

bool ParseQuality(const std::string& text, VideoQuality* quality) {
    const struct {
        const char* name;
        VideoQuality quality;
    } kNames[] = {{"low", VideoQuality::Low},
                  {"medium", VideoQuality::Medium},
                  {"high", VideoQuality::High},
                  {"lossless", VideoQuality::Lossless}};
    for (const auto& name : kNames)
        if (text == name.name) {
            *quality = name.quality;
            return true;
        }
    return false;
}

const VideoFormat* VideoFormatFor(const std::string& path) {
    // The extension of the file's name, which must have more than that.
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    for (const VideoFormat& format : kFormats)
        if (EndsWith(name, format.extension) && name.size() > std::string(format.extension).size()) return &format;
    return nullptr;
}
