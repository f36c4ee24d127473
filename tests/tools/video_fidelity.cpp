// video_fidelity VIDEO RENDER_FOLDER [FPS]: how close a recording is to the
// frames `vorlune render` drew for the same start tick at the recording's
// rate FPS (50 unless told; render's --interval 20). The rate is given, not
// read from the file: an animated WebP shows equal frames as one.
// Prints the mean and the lowest PSNR over the frames, or that every frame
// is equal. For bench/record-quality.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "support/png_reader.h"
#include "support/program_run.h"
#include "support/video_reader.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: video_fidelity VIDEO RENDER_FOLDER [FPS]\n", stderr);
        return 2;
    }
    Video video;
    std::string error;
    if (!ReadVideo(argv[1], &video, &error)) {
        std::fprintf(stderr, "video_fidelity: %s\n", error.c_str());
        return 1;
    }
    const std::vector<LogLine> log = ReadLog(argv[2]);
    const double fps = argc == 4 ? std::atof(argv[3]) : 50.0;
    double sum = 0, lowest = std::numeric_limits<double>::infinity();
    long compared = 0, equal = 0;
    const long calls = std::lround((video.duration - video.starts[0]) * fps);
    for (long call = 1; call <= calls; ++call) {
        const long frame = LastFrameOfCall(log, call);
        Picture expected;
        if (frame == 0 || !ReadPng(FramePath(argv[2], frame), &expected)) break;
        const double psnr = Psnr(video.At(double(call - 1) / fps + video.starts[0]), expected);
        ++compared;
        if (std::isinf(psnr)) {
            ++equal;
            continue;
        }
        sum += psnr;
        lowest = std::min(lowest, psnr);
    }
    if (compared == 0) {
        std::fputs("video_fidelity: no frame to compare\n", stderr);
        return 1;
    }
    if (equal == compared) std::printf("lossless: all %ld frames equal\n", compared);
    else std::printf("%.1f dB mean, %.1f dB lowest over %ld frames (%ld equal)\n", sum / double(compared - equal), lowest,
                     compared, equal);
    return 0;
}
