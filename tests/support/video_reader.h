// video_reader: opens a video file with FFmpeg's libraries, as a player
// would, and decodes every frame to 8-bit RGB for comparison with PNGs.
#pragma once
#include <string>
#include <vector>

#include "support/png_reader.h"

struct Video {
    int streams = 0;
    std::string codec;        // the decoder's name, e.g. "h264"
    std::string container;    // the demuxer's names, e.g. "mov,mp4,m4a,3gp,3g2,mj2"
    int width = 0, height = 0;
    double fps = 0;           // the stream's frame rate (the rate its timestamps run at)
    double duration = 0;      // seconds, as the container says
    bool indexfirst = false;  // for MP4: the moov atom comes before mdat
    std::vector<Picture> frames;
    std::vector<double> starts;  // each frame's time on screen begins, seconds
    // The frame on screen at `seconds` from the start.
    const Picture& At(double seconds) const;
};

// False (with the reason) if the file cannot be opened or decoded.
bool ReadVideo(const std::string& path, Video* video, std::string* error);

// Peak signal-to-noise ratio of two RGB pictures of one size, in dB
// (infinity when they are equal).
double Psnr(const Picture& a, const Picture& b);
