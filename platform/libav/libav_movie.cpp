#include "platform/movie_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace platform {

namespace {

class LibavMovie : public MovieFile {
  public:
    ~LibavMovie() override {
        sws_freeContext(scaler_);
        sws_freeContext(scaler565_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&format_);
    }

    bool Open(const std::string& path) {
        av_log_set_level(AV_LOG_QUIET);
        if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(format_, nullptr) < 0) {
            return false;
        }
        const AVCodec* codec = nullptr;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || codec == nullptr) {
            return false;
        }
        decoder_ = avcodec_alloc_context3(codec);
        const AVStream* stream = format_->streams[stream_];
        if (decoder_ == nullptr || avcodec_parameters_to_context(decoder_, stream->codecpar) < 0 ||
            avcodec_open2(decoder_, codec, nullptr) < 0) {
            return false;
        }
        width_ = decoder_->width;
        height_ = decoder_->height;
        if (width_ <= 0 || height_ <= 0 || width_ > 4096 || height_ > 4096) {
            return false;
        }
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        fps_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 15.0;
        frameCount_ = static_cast<int32_t>(std::clamp<int64_t>(stream->nb_frames, 0, INT32_MAX));
        if (frameCount_ == 0 && stream->duration > 0) {
            frameCount_ = static_cast<int32_t>(
                av_q2d(stream->time_base) * static_cast<double>(stream->duration) * fps_ + 0.5);
        }
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        pixels555_.resize(static_cast<size_t>(width_) * height_);
        pixels565_.resize(pixels555_.size());
        return packet_ != nullptr && frame_ != nullptr;
    }

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    int32_t FrameCount() const override { return frameCount_; }
    double FramesPerSecond() const override { return fps_; }
    int32_t FrameIndex() const override { return index_; }

    bool DecodeNextFrame() override {
        while (true) {
            const int received = avcodec_receive_frame(decoder_, frame_);
            if (received == 0) {
                Convert();
                ++index_;
                return true;
            }
            if (received != AVERROR(EAGAIN)) {
                return false;
            }
            if (draining_) {
                return false;
            }
            if (av_read_frame(format_, packet_) < 0) {
                draining_ = true;
                avcodec_send_packet(decoder_, nullptr);
                continue;
            }
            if (packet_->stream_index == stream_) {
                avcodec_send_packet(decoder_, packet_);
            }
            av_packet_unref(packet_);
        }
    }

    void CopyFrame(const Bitmap16View& destination, int32_t x, int32_t y, bool doubled) const override {
        if (index_ < 0 || destination.IsEmpty()) {
            return;
        }
        const std::vector<uint16_t>& source =
            destination.layout == PixelLayout::Rgb565 ? pixels565_ : pixels555_;
        const int32_t scale = doubled ? 2 : 1;
        const int32_t top = std::max(0, y);
        const int32_t bottom = std::min(destination.height, y + height_ * scale);
        const int32_t left = std::max(0, x);
        const int32_t right = std::min(destination.width, x + width_ * scale);
        for (int32_t row = top; row < bottom; ++row) {
            const uint16_t* from = source.data() + static_cast<size_t>((row - y) / scale) * width_;
            uint16_t* to = destination.Row(row);
            for (int32_t column = left; column < right; ++column) {
                to[column] = from[(column - x) / scale];
            }
        }
    }

  private:
    void Convert() {
        for (const bool use565 : {false, true}) {
            SwsContext*& scaler = use565 ? scaler565_ : scaler_;
            scaler = sws_getCachedContext(scaler, width_, height_, static_cast<AVPixelFormat>(frame_->format),
                                          width_, height_, use565 ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_RGB555LE,
                                          SWS_POINT, nullptr, nullptr, nullptr);
            if (scaler == nullptr) {
                continue;
            }
            std::vector<uint16_t>& target = use565 ? pixels565_ : pixels555_;
            uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(target.data()), nullptr, nullptr, nullptr};
            int strides[4] = {width_ * 2, 0, 0, 0};
            sws_scale(scaler, frame_->data, frame_->linesize, 0, height_, planes, strides);
        }
    }

    AVFormatContext* format_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* scaler_ = nullptr;
    SwsContext* scaler565_ = nullptr;
    int stream_ = -1;
    int32_t width_ = 0, height_ = 0, frameCount_ = 0, index_ = -1;
    double fps_ = 15.0;
    bool draining_ = false;
    std::vector<uint16_t> pixels555_, pixels565_;
};

} // namespace

std::unique_ptr<MovieFile> OpenMovieFile(const std::string& path) {
    auto movie = std::make_unique<LibavMovie>();
    if (!movie->Open(path)) {
        return nullptr;
    }
    return movie;
}

} // namespace platform
