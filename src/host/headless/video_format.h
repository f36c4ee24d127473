// video_format: the video files `vorlune record` writes, told apart by the
// file's extension. Known to the program (to check its arguments before
// anything is drawn) and to the recorder module (to set up the encoder).
#pragma once
#include <string>

struct VideoFormat {
    const char* extension;
    const char* muxer;  // the container's name in libavformat
    const char* codec;  // the encoder's name in libavcodec
    bool evensize;      // yuv420p halves both chroma planes: width and height must be even
    int maxside;        // the largest width or height, in pixels
};

// How much of the picture the encoder may give up for a smaller file. Every
// format but GIF (256 colours, always) has all four.
enum class VideoQuality { Low, Medium, High, Lossless };
constexpr VideoQuality kDefaultQuality = VideoQuality::Medium;

// "low", "medium", "high" or "lossless"; false for anything else.
bool ParseQuality(const std::string& text, VideoQuality* quality);

// The format for a file name, or nullptr for an extension we do not write;
// the extension's case does not matter.
const VideoFormat* VideoFormatFor(const std::string& path);
