#include "platform/movie_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

class LibavMovie : public MovieFile {
  public:
    ~LibavMovie() override {
        av_frame_free(&audioFrame_);
        avcodec_free_context(&audioDecoder_);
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
        OpenSound();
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
            } else if (packet_->stream_index == audioStream_) {
                DecodeSound();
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

    int32_t AudioChannels() const override { return audioChannels_; }
    int32_t AudioRate() const override { return audioRate_; }
    std::vector<int16_t> TakeAudio() override { return std::exchange(audio_, {}); }

  private:
    // A sound track the decoders don't know, or of a shape the program can't play, leaves the movie
    // silent; it never keeps the pictures from playing.
    void OpenSound() {
        const AVCodec* codec = nullptr;
        const int found = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, stream_, &codec, 0);
        if (found < 0 || codec == nullptr) {
            return;
        }
        audioDecoder_ = avcodec_alloc_context3(codec);
        audioFrame_ = av_frame_alloc();
        if (audioDecoder_ == nullptr || audioFrame_ == nullptr ||
            avcodec_parameters_to_context(audioDecoder_, format_->streams[found]->codecpar) < 0 ||
            avcodec_open2(audioDecoder_, codec, nullptr) < 0) {
            return;
        }
        const int channels = audioDecoder_->ch_layout.nb_channels;
        const int rate = audioDecoder_->sample_rate;
        if (channels < 1 || rate < MinSoundRate || rate > MaxSoundRate) {
            return;
        }
        audioStream_ = found;
        audioChannels_ = std::min(channels, 2);
        audioRate_ = rate;
    }

    void DecodeSound() {
        if (avcodec_send_packet(audioDecoder_, packet_) < 0) {
            return;
        }
        while (avcodec_receive_frame(audioDecoder_, audioFrame_) == 0) {
            AppendSound(*audioFrame_);
        }
    }

    // Keeps the first one or two channels of a frame as interleaved 16-bit samples; sound nobody
    // takes is kept for a few seconds at most.
    void AppendSound(const AVFrame& frame) {
        const int channels = std::min(frame.ch_layout.nb_channels, audioChannels_);
        const auto format = static_cast<AVSampleFormat>(frame.format);
        const bool planar = av_sample_fmt_is_planar(format) != 0;
        const size_t limit = static_cast<size_t>(audioRate_) * audioChannels_ * MaxQueuedSoundSeconds;
        for (int sample = 0; sample < frame.nb_samples && audio_.size() < limit; ++sample) {
            for (int channel = 0; channel < audioChannels_; ++channel) {
                const int from = std::min(channel, channels - 1);
                const uint8_t* plane = frame.extended_data[planar ? from : 0];
                const int index = planar ? sample : sample * frame.ch_layout.nb_channels + from;
                audio_.push_back(SampleAt(plane, index, format));
            }
        }
    }

    static int16_t SampleAt(const uint8_t* plane, int index, AVSampleFormat format) {
        switch (format) {
        case AV_SAMPLE_FMT_S16:
        case AV_SAMPLE_FMT_S16P:
            return reinterpret_cast<const int16_t*>(plane)[index];
        case AV_SAMPLE_FMT_S32:
        case AV_SAMPLE_FMT_S32P:
            return static_cast<int16_t>(reinterpret_cast<const int32_t*>(plane)[index] >> 16);
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_FLTP: {
            const float value = reinterpret_cast<const float*>(plane)[index];
            return static_cast<int16_t>(std::lround(std::clamp(value, -1.0F, 1.0F) * 32767.0F));
        }
        default:
            return 0;
        }
    }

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

    static constexpr int MinSoundRate = 4000;
    static constexpr int MaxSoundRate = 96000;
    static constexpr size_t MaxQueuedSoundSeconds = 4;
    AVCodecContext* audioDecoder_ = nullptr;
    AVFrame* audioFrame_ = nullptr;
    int audioStream_ = -1;
    int32_t audioChannels_ = 0, audioRate_ = 0;
    std::vector<int16_t> audio_;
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
