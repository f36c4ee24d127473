/*
 * Decodes a video file into a Video of RGB pictures, each with a start time in seconds, and
 * compares two pictures by PSNR. ReadVideo hands names ending in ".webp" to ReadAnimatedWebp,
 * which uses libwebp's animation decoder. Every other file goes through FFmpeg: open the
 * container, decode the first stream only, convert each decoded frame to RGB24 with swscale and
 * record when it is shown. Video::At then picks a frame by time from the frames and starts
 * vectors, looking only at indices present in both.
 */
#include "support/video_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <webp/demux.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace {
// FFmpeg reads only still WebP pictures; animated ones go through libwebp's
// own decoder, which gives each frame and the time it ends.
bool ReadAnimatedWebp(const std::string& path, Video* video, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    // Each texel arrives as four bytes in RGBA; the copy loop below keeps the first three and
    // drops alpha.
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    WebPAnimInfo info{};
    if (decoder == nullptr || !WebPAnimDecoderGetInfo(decoder, &info)) {
        *error = "cannot decode " + path + " as an animated WebP";
        WebPAnimDecoderDelete(decoder);
        return false;
    }
    video->streams = 1;
    video->codec = video->container = "webp";
    video->width = int(info.canvas_width);
    video->height = int(info.canvas_height);
    // end is the time in ms at which the frame just returned stops showing. Each frame's start is
    // pushed before GetNext moves end on, so frames of 40 ms each start at 0, 0.04 and 0.08 s.
    int end = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t* rgba = nullptr;
        video->starts.push_back(end / 1000.0);
        // A failed decode here leaves starts one entry longer than frames.
        if (!WebPAnimDecoderGetNext(decoder, &rgba, &end)) break;
        Picture picture;
        picture.width = video->width;
        picture.height = video->height;
        picture.channels = 3;
        const size_t texels = size_t(video->width) * size_t(video->height);
        picture.texels.resize(texels * 3);
        for (size_t i = 0; i < texels; ++i)
            for (size_t c = 0; c < 3; ++c) picture.texels[3 * i + c] = rgba[4 * i + c];
        video->frames.push_back(std::move(picture));
    }
    video->duration = end / 1000.0;
    // Counts frames over the time the last one ends, e.g. 25 frames ending at 1000 ms give 25 fps.
    // No frames or an end of zero give 0 instead of dividing by zero.
    video->fps = video->frames.empty() || end == 0 ? 0.0 : 1000.0 * double(video->frames.size()) / end;
    WebPAnimDecoderDelete(decoder);
    return true;
}

// A plain byte search for the texts "moov" and "mdat" in the first MiB, not a parse of boxes. It
// is true when moov is found and mdat is either later or not within that MiB.
bool MoovBeforeMdat(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(1 << 20, '\0');
    in.read(&head[0], std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    const size_t moov = head.find("moov"), mdat = head.find("mdat");
    return moov != std::string::npos && (mdat == std::string::npos || moov < mdat);
}
}  // namespace

bool ReadVideo(const std::string& path, Video* video, std::string* error) {
    // The suffix test is case-sensitive and needs at least one character before ".webp".
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".webp") == 0) return ReadAnimatedWebp(path, video, error);
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        *error = "cannot open " + path;
        return false;
    }
    // Even on failure, the container fields below are still filled before the error return.
    bool ok = avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams > 0;
    video->streams = int(format->nb_streams);
    video->container = format->iformat->name;
    video->duration = format->duration > 0 ? double(format->duration) / AV_TIME_BASE : 0.0;
    video->indexfirst = MoovBeforeMdat(path);
    // Only stream 0 is decoded; packets of any other stream are skipped in the read loop.
    AVStream* stream = ok ? format->streams[0] : nullptr;
    const AVCodec* decoder = ok ? avcodec_find_decoder(stream->codecpar->codec_id) : nullptr;
    AVCodecContext* codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    ok = codec != nullptr && avcodec_parameters_to_context(codec, stream->codecpar) >= 0 &&
         avcodec_open2(codec, decoder, nullptr) >= 0;
    if (!ok) {
        *error = "cannot decode " + path;
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        return false;
    }
    video->codec = decoder->name;
    video->width = codec->width;
    video->height = codec->height;
    video->fps = av_q2d(stream->r_frame_rate);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    // Drains every frame the decoder has ready. It runs after each accepted packet and once more
    // after the flush.
    auto take = [&] {
        while (avcodec_receive_frame(codec, frame) >= 0) {
            Picture picture;
            picture.width = frame->width;
            picture.height = frame->height;
            picture.channels = 3;
            picture.texels.resize(size_t(frame->width) * size_t(frame->height) * 3);
            // The cached context is reused while size and pixel format stay the same. The output
            // keeps the input size, so only the pixel format changes.
            scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                          frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
            uint8_t* target[1] = {picture.texels.data()};
            // The texels are packed with no padding, so a row is exactly width × 3 bytes.
            const int stride[1] = {frame->width * 3};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, stride);
            video->frames.push_back(std::move(picture));
            // Timestamp × time base gives seconds, e.g. 3000 at 1/90000 is 0.0333 s.
            video->starts.push_back(double(frame->best_effort_timestamp) * av_q2d(stream->time_base));
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream->index && avcodec_send_packet(codec, packet) >= 0) take();
        av_packet_unref(packet);
    }
    // A null packet starts draining, so frames the decoder still holds come out in the last take.
    avcodec_send_packet(codec, nullptr);
    take();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return true;
}

// Takes the last index whose start is at or before the time. With ascending starts that is the
// frame on screen, e.g. starts 0, 0.04, 0.08 and 0.05 s give index 1. A time before the first
// start gives frame 0, and an empty frames vector makes at() throw std::out_of_range. The 1e-6
// slack lets a time that should land on a start, but rounds just below it, still pick that frame.
const Picture& Video::At(double seconds) const {
    size_t shown = 0;
    for (size_t i = 0; i < frames.size() && i < starts.size(); ++i)
        if (starts[i] <= seconds + 1e-6) shown = i;
    return frames.at(shown);
}

double Psnr(const Picture& a, const Picture& b) {
    // Pictures of different sizes score 0 rather than being compared.
    if (a.width != b.width || a.height != b.height || a.texels.size() != b.texels.size()) return 0.0;
    double squares = 0;
    for (size_t i = 0; i < a.texels.size(); ++i) {
        const double d = double(a.texels[i]) - double(b.texels[i]);
        squares += d * d;
    }
    if (squares == 0) return std::numeric_limits<double>::infinity();
    // This is 10·log10(255² / MSE). If every channel is off by 1, MSE is 1 and the result is about
    // 48.1 dB.
    return 10.0 * std::log10(255.0 * 255.0 * double(a.texels.size()) / squares);
}
