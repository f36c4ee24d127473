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

// The format for a file name, or nullptr for an extension we do not write;
// the extension's case does not matter.
const VideoFormat* VideoFormatFor(const std::string& path);
