#include "host/recorder/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>

#include "host/headless/temporary_path.h"

namespace {
std::string Describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
}  // namespace

struct VideoEncoder::State {
    const VideoFormat* format = nullptr;
    AVFormatContext* muxer = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int width = 0, height = 0;
};

VideoEncoder::~VideoEncoder() {
    Release();
    if (!temporary_.empty()) std::remove(temporary_.c_str());
}

void VideoEncoder::Release() {
    if (state_ == nullptr) return;
    if (state_->muxer != nullptr) {
        if (state_->muxer->pb != nullptr) avio_closep(&state_->muxer->pb);
        avformat_free_context(state_->muxer);
    }
    avcodec_free_context(&state_->codec);
    sws_freeContext(state_->scaler);
    av_frame_free(&state_->frame);
    av_packet_free(&state_->packet);
    delete state_;
    state_ = nullptr;
}

bool VideoEncoder::Open(const std::string& path, int width, int height, int fps, VideoQuality quality,
                        std::string* error) {
    const VideoFormat* format = VideoFormatFor(path);
    if (format == nullptr) {
        *error = "cannot tell the format of " + path;
        return false;
    }
    path_ = path;
    temporary_ = TemporaryPath(path);
    av_log_set_level(AV_LOG_QUIET);  // failures are reported once, by the caller
    state_ = new State;
    State& s = *state_;
    s.format = format;
    s.width = width;
    s.height = height;
    // Lossless H.264 is coded in RGB: YUV 4:2:0 would halve the colour.
    const char* codecname =
        quality == VideoQuality::Lossless && std::string(format->extension) == ".mp4" ? "libx264rgb" : format->codec;
    const AVCodec* codec = avcodec_find_encoder_by_name(codecname);
    if (codec == nullptr) {
        *error = std::string("this FFmpeg has no ") + codecname + " encoder";
        return false;
    }
    int code = avformat_alloc_output_context2(&s.muxer, nullptr, format->muxer, temporary_.c_str());
    if (code < 0 || s.muxer == nullptr) {
        *error = "cannot set up the " + std::string(format->muxer) + " container: " + Describe(code);
        return false;
    }
    s.stream = avformat_new_stream(s.muxer, nullptr);
    s.codec = avcodec_alloc_context3(codec);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (s.stream == nullptr || s.codec == nullptr || s.frame == nullptr || s.packet == nullptr) {
        *error = "not enough memory for the encoder";
        return false;
    }
    s.codec->width = width;
    s.codec->height = height;
    s.codec->time_base = AVRational{1, fps};
    s.codec->framerate = AVRational{fps, 1};
    s.stream->time_base = s.codec->time_base;
    // The qualities, chosen on 100 frames of the tower scene at 1920x1080
    // (bench/record-quality). H.264 with x264's fast "veryfast" preset: a
    // slower preset or B-frames bought no bytes at the same quality, so the
    // step is in constant quality: 30, 26 (half the rate of 18, the fine
    // text still legible), 18 ("visually lossless" on x264's scale), and
    // for lossless the RGB encoder at quantiser 0. VP9 at real-time speed,
    // constant quality 42, 36, 30 and its lossless mode on RGB planes. WebP
    // at quality 50, 70, 80 and lossless on RGBA. GIF: 256 colours
    // dithered by swscale, always.
    AVDictionary* options = nullptr;
    const std::string extension = format->extension;
    const int step = static_cast<int>(quality);  // low, medium, high, lossless
    const char* const kX264Quality[] = {"30", "26", "18", "0"};
    const char* const kVp9Quality[] = {"42", "36", "30"};
    const char* const kWebpQuality[] = {"50", "70", "80"};
    const bool lossless = quality == VideoQuality::Lossless;
    if (extension == ".mp4") {
        s.codec->pix_fmt = lossless ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_YUV420P;
        s.codec->gop_size = fps * 2;
        av_dict_set(&options, "preset", "veryfast", 0);
        av_dict_set(&options, lossless ? "qp" : "crf", kX264Quality[step], 0);
        // One encoding thread, no look-ahead and no B-frames: a frame is
        // encoded as it arrives, so memory stays near render's (with x264's
        // defaults, frame threads and look-ahead held some 80 MiB more at
        // 1280x720) and the one thread keeps pace with drawing.
        av_dict_set(&options, "x264-params", "threads=1:rc-lookahead=0:bframes=0", 0);
    } else if (extension == ".webm") {
        s.codec->pix_fmt = lossless ? AV_PIX_FMT_GBRP : AV_PIX_FMT_YUV420P;
        s.codec->gop_size = fps * 2;
        s.codec->bit_rate = 0;
        if (lossless) av_dict_set(&options, "lossless", "1", 0);
        else av_dict_set(&options, "crf", kVp9Quality[step], 0);
        av_dict_set(&options, "deadline", "realtime", 0);
        av_dict_set(&options, "cpu-used", "8", 0);
        av_dict_set(&options, "row-mt", "1", 0);
        av_dict_set(&options, "lag-in-frames", "0", 0);  // no frames held back, as for H.264
        s.codec->thread_count = 2;
    } else if (extension == ".webp") {
        s.codec->pix_fmt = lossless ? AV_PIX_FMT_RGB32 : AV_PIX_FMT_YUV420P;
        if (lossless) av_dict_set(&options, "lossless", "1", 0);
        else av_dict_set(&options, "quality", kWebpQuality[step], 0);
        av_dict_set(&options, "loop", "0", 0);
    } else {
        s.codec->pix_fmt = AV_PIX_FMT_RGB8;
    }
    if (s.muxer->oformat->flags & AVFMT_GLOBALHEADER) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    code = avcodec_open2(s.codec, codec, &options);
    av_dict_free(&options);
    if (code < 0) {
        *error = std::string("cannot start the ") + format->codec + " encoder: " + Describe(code);
        return false;
    }
    avcodec_parameters_from_context(s.stream->codecpar, s.codec);
    s.frame->format = s.codec->pix_fmt;
    s.frame->width = width;
    s.frame->height = height;
    if (av_frame_get_buffer(s.frame, 0) < 0) {
        *error = "not enough memory for " + std::to_string(width) + "x" + std::to_string(height) + " frames";
        return false;
    }
    s.scaler = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, s.codec->pix_fmt, SWS_BILINEAR, nullptr,
                              nullptr, nullptr);
    if (s.scaler == nullptr) {
        *error = "cannot convert frames to the encoder's colours";
        return false;
    }
    code = avio_open(&s.muxer->pb, temporary_.c_str(), AVIO_FLAG_WRITE);
    if (code < 0) {
        *error = "cannot write " + path + ": " + Describe(code);
        return false;
    }
    AVDictionary* muxing = nullptr;
    if (extension == ".mp4") av_dict_set(&muxing, "movflags", "+faststart", 0);  // playable while it loads
    if (extension == ".gif") av_dict_set(&muxing, "loop", "0", 0);
    code = avformat_write_header(s.muxer, &muxing);
    av_dict_free(&muxing);
    if (code < 0) {
        *error = "cannot write " + path + ": " + Describe(code);
        return false;
    }
    return true;
}

bool VideoEncoder::Send(bool flush, std::string* error) {
    State& s = *state_;
    int code = avcodec_send_frame(s.codec, flush ? nullptr : s.frame);
    if (code < 0) {
        *error = std::string("the ") + s.format->codec + " encoder failed: " + Describe(code);
        return false;
    }
    for (;;) {
        code = avcodec_receive_packet(s.codec, s.packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
        if (code < 0) {
            *error = std::string("the ") + s.format->codec + " encoder failed: " + Describe(code);
            return false;
        }
        // Every frame lasts one tick of the codec's clock; without it the
        // container ends the clip at the last frame's start, a frame short.
        if (s.packet->duration == 0) s.packet->duration = 1;
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        code = av_interleaved_write_frame(s.muxer, s.packet);
        if (code >= 0 && s.muxer->pb->error < 0) code = s.muxer->pb->error;
        if (code < 0) {
            *error = "cannot write " + path_ + ": " + Describe(code);
            return false;
        }
    }
}

bool VideoEncoder::Write(const uint8_t* rgb, std::string* error) {
    State& s = *state_;
    if (av_frame_make_writable(s.frame) < 0) {
        *error = "not enough memory for the encoder";
        return false;
    }
    // GL's rows come bottom first: a negative stride turns the picture up.
    const int stride = s.width * 3;
    const uint8_t* source[1] = {rgb + size_t(stride) * size_t(s.height - 1)};
    const int strides[1] = {-stride};
    sws_scale(s.scaler, source, strides, 0, s.height, s.frame->data, s.frame->linesize);
    s.frame->pts = frames_++;
    return Send(false, error);
}

bool VideoEncoder::Finish(std::string* error) {
    State& s = *state_;
    if (!Send(true, error)) return false;
    int code = av_write_trailer(s.muxer);
    if (code >= 0 && s.muxer->pb->error < 0) code = s.muxer->pb->error;
    if (code >= 0) code = avio_closep(&s.muxer->pb);
    if (code < 0) {
        *error = "cannot write " + path_ + ": " + Describe(code);
        return false;
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        *error = "cannot write " + path_;
        return false;
    }
    temporary_.clear();
    Release();
    return true;
}
