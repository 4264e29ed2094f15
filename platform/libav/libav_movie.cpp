/*
 * Plays a movie through libav: opens the file, decodes one picture per call and collects the sound
 * met on the way. OpenMovieFile hands the opened file to LibavMovie, whose demuxer pulls bytes
 * through BudgetedInput, so opening and each decoding step can read only a bounded amount.
 * DecodeNextFrame feeds packets to the picture or sound decoder until a picture comes out, and
 * Convert then stores it in two 16-bit layouts for CopyFrame. Sound gathers in a bounded queue
 * until TakeAudio empties it. Open must succeed before anything is decoded, since DecodeNextFrame
 * uses the decoder and input without checking them.
 */
#include "platform/movie_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The movie's bytes come from a descriptor the program opened and checked itself, never from a name
// the demuxer opens, and every read is counted against the budget of the current step.
class BudgetedInput {
  public:
    explicit BudgetedInput(OutsideFile file) : file_(std::move(file)) {}

    // The budget counts from the bytes read so far, so what the step before left unused lapses:
    // after 1000 bytes, a budget of 500 ends reading at 1500. Bytes read again after a seek count
    // again.
    void SetBudget(uint64_t bytes) { budgetEnd_ = read_ + bytes; }
    uint64_t BytesRead() const { return read_; }

    static int Read(void* opaque, uint8_t* buffer, int size) {
        auto& input = *static_cast<BudgetedInput*>(opaque);
        // A spent budget looks to the demuxer like the end of the file, so no separate error path
        // is needed.
        if (input.read_ >= input.budgetEnd_) {
            return AVERROR_EOF;
        }
        const auto wanted = static_cast<size_t>(
            std::min<uint64_t>(static_cast<uint64_t>(size), input.budgetEnd_ - input.read_));
        ssize_t got = 0;
        // A signal may interrupt the read before any byte arrives; that is no failure, so the call
        // is repeated.
        do {
            got = read(input.file_.Descriptor(), buffer, wanted);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            return AVERROR(EIO);
        }
        // libav wants AVERROR_EOF for the end of the data, not the 0 that read returns.
        if (got == 0) {
            return AVERROR_EOF;
        }
        input.read_ += static_cast<uint64_t>(got);
        return static_cast<int>(got);
    }

    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto& input = *static_cast<BudgetedInput*>(opaque);
        // With AVSEEK_SIZE the demuxer asks for the total size and nothing may move.
        if ((whence & AVSEEK_SIZE) != 0) {
            return static_cast<int64_t>(input.file_.Size());
        }
        // AVSEEK_FORCE is a libav hint that lseek does not know, so it is masked out, leaving the
        // plain whence value.
        const off_t at = lseek(input.file_.Descriptor(), static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(EIO) : static_cast<int64_t>(at);
    }

  private:
    OutsideFile file_;
    uint64_t read_ = 0;
    uint64_t budgetEnd_ = 0;
};

class LibavMovie : public MovieFile {
  public:
    // Works for a movie whose Open stopped at any step, because the libav free functions accept
    // null. The demuxer is closed before io_, which it reads through, and input_ goes last, as a
    // member, because io_ holds a bare pointer to it.
    ~LibavMovie() override {
        av_frame_free(&audioFrame_);
        avcodec_free_context(&audioDecoder_);
        sws_freeContext(scaler_);
        sws_freeContext(scaler565_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&decoder_);
        avformat_close_input(&format_);
        if (io_ != nullptr) {
            // libav may have replaced the buffer Open allocated, so the one io_ holds now is
            // freed, not the first. avio_context_free leaves the buffer to its caller.
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
    }

    bool Open(const std::string& path, OutsideFile file) {
        // This level holds for the whole process, not just for this movie.
        av_log_set_level(AV_LOG_QUIET);
        input_ = std::make_unique<BudgetedInput>(std::move(file));
        input_->SetBudget(MaxMovieOpenBytes);
        constexpr int BufferBytes = 32 * 1024;
        auto* buffer = static_cast<uint8_t*>(av_malloc(BufferBytes));
        if (buffer == nullptr) {
            return false;
        }
        io_ = avio_alloc_context(buffer, BufferBytes, 0, input_.get(), BudgetedInput::Read, nullptr,
                                 BudgetedInput::Seek);
        format_ = io_ != nullptr ? avformat_alloc_context() : nullptr;
        if (format_ == nullptr) {
            // The buffer belongs to io_ once that exists, and the destructor frees it; only
            // without io_ must it be freed here.
            if (io_ == nullptr) {
                av_free(buffer);
            }
            return false;
        }
        format_->pb = io_;
        // Tells libav that the caller owns pb, so closing the demuxer leaves io_ for the
        // destructor.
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        // The name only helps the format guess; the bytes come from the checked descriptor.
        if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(format_, nullptr) < 0) {
            // A failed avformat_open_input frees the context and sets format_ to null, so the
            // destructor does not free it twice.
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
        // Bounds the two picture buffers sized below: at 4096 by 4096 each takes 32 MiB. It also
        // keeps the doubled sizes in CopyFrame small.
        if (width_ <= 0 || height_ <= 0 || width_ > 4096 || height_ > 4096) {
            return false;
        }
        // The average rate is preferred, the stream's base rate comes next, and 15 is used when
        // neither is usable.
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        fps_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 15.0;
        frameCount_ = static_cast<int32_t>(std::clamp<int64_t>(stream->nb_frames, 0, INT32_MAX));
        // Without a stored count, the length gives an estimate rounded to the nearest frame: a
        // time base of 1/1000, a duration of 2000 and 15 frames per second give 2 * 15 + 0.5, cut
        // to 30. With no duration either, the count stays 0.
        if (frameCount_ == 0 && stream->duration > 0) {
            frameCount_ = static_cast<int32_t>(
                av_q2d(stream->time_base) * static_cast<double>(stream->duration) * fps_ + 0.5);
        }
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        // The outcome is not checked: without a playable track audioStream_ stays -1, which
        // matches no packet.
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

    // Asks the decoder for a picture first and reads a packet only when it needs more input, since
    // one packet may yield several pictures. Sound packets met on the way are decoded too, so
    // calling this also fills the queue that TakeAudio empties.
    bool DecodeNextFrame() override {
        input_->SetBudget(MaxMovieBytesPerFrame);
        for (int32_t packets = 0;; ++packets) {
            const int received = avcodec_receive_frame(decoder_, frame_);
            if (received == 0) {
                Convert();
                ++index_;
                return true;
            }
            // EAGAIN means the decoder wants another packet; any other code is its end or an
            // error, and both stop the movie.
            if (received != AVERROR(EAGAIN)) {
                return false;
            }
            if (draining_) {
                return false;
            }
            // Packets of every stream count here, so a long run of packets without a picture
            // cannot hold up the caller.
            if (packets >= MaxMoviePacketsPerFrame) {
                return false;
            }
            if (av_read_frame(format_, packet_) < 0) {
                // A null packet makes the decoder give out the pictures it still holds. draining_
                // is never reset, so later calls only empty the decoder and read no more packets.
                draining_ = true;
                avcodec_send_packet(decoder_, nullptr);
                continue;
            }
            if (packet_->stream_index == stream_) {
                avcodec_send_packet(decoder_, packet_);
            } else if (packet_->stream_index == audioStream_) {
                DecodeSound();
            }
            // av_read_frame gives the caller a reference to the packet's data, which must be
            // dropped before the packet is used again.
            av_packet_unref(packet_);
        }
    }

    // Clips to the destination, then maps each visible pixel back to its source. Doubled at x =
    // -3, column 0 takes source column (0 + 3) / 2 = 1, so the cut part is skipped and not shifted
    // into view.
    void CopyFrame(const Bitmap16View& destination, int32_t x, int32_t y, bool doubled) const override {
        // Before the first decoded picture the buffers hold only zeros, so nothing is drawn.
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
    // Leaves the queue empty, which makes room for more sound under the limit in AppendSound.
    std::vector<int16_t> TakeAudio() override { return std::exchange(audio_, {}); }
    uint64_t BytesRead() const override { return input_ != nullptr ? input_->BytesRead() : 0; }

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
        // Set only once all checks have passed, because DecodeNextFrame hands packets to the sound
        // decoder by this index.
        audioStream_ = found;
        // A track with more than two channels counts as stereo; AppendSound then keeps its first
        // two.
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
        // Counts single values, not sample pairs: 44100 Hz stereo gives 44100 * 2 * 4 = 352800. It
        // is a multiple of the channel count, so the queue never ends on half a pair. Once it is
        // full, newer sound is dropped.
        const size_t limit = static_cast<size_t>(audioRate_) * audioChannels_ * MaxQueuedSoundSeconds;
        for (int sample = 0; sample < frame.nb_samples && audio_.size() < limit; ++sample) {
            for (int channel = 0; channel < audioChannels_; ++channel) {
                // If a frame has fewer channels than the track opened with, its last one fills the
                // rest, so a mono frame in a stereo track plays on both sides.
                const int from = std::min(channel, channels - 1);
                const uint8_t* plane = frame.extended_data[planar ? from : 0];
                // Planar sound has one array per channel; packed sound interleaves all of them in
                // the first. With six packed channels, sample 10 of channel 1 lies at 10 * 6 + 1 =
                // 61.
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
            // Keeps the upper 16 bits, which carry the loudest part of the sample.
            return static_cast<int16_t>(reinterpret_cast<const int32_t*>(plane)[index] >> 16);
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_FLTP: {
            const float value = reinterpret_cast<const float*>(plane)[index];
            // Clamping first keeps overdriven sound from wrapping round: 1.5 becomes 32767, while
            // 0.5 gives 16383.5, rounded to 16384.
            return static_cast<int16_t>(std::lround(std::clamp(value, -1.0F, 1.0F) * 32767.0F));
        }
        default:
            // Other formats become silence of the same length, so the queue still grows in step
            // with the track.
            return 0;
        }
    }

    // Each frame is read at its own size, which a stream may change from frame to frame, and is
    // scaled to the size the movie opened with; a frame of no size keeps the picture before it.
    void Convert() {
        const int sourceWidth = frame_->width;
        const int sourceHeight = frame_->height;
        if (sourceWidth <= 0 || sourceHeight <= 0) {
            return;
        }
        // Both layouts are filled for each picture, so CopyFrame can stay const and serve either
        // kind of destination.
        for (const bool use565 : {false, true}) {
            // A reference, because sws_getCachedContext may free the old context and return a new
            // one; the member must follow it for the destructor.
            SwsContext*& scaler = use565 ? scaler565_ : scaler_;
            scaler = sws_getCachedContext(scaler, sourceWidth, sourceHeight,
                                          static_cast<AVPixelFormat>(frame_->format), width_, height_,
                                          use565 ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_RGB555LE, SWS_POINT,
                                          nullptr, nullptr, nullptr);
            if (scaler == nullptr) {
                // The buffer of this layout then keeps the picture before.
                continue;
            }
            std::vector<uint16_t>& target = use565 ? pixels565_ : pixels555_;
            uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(target.data()), nullptr, nullptr, nullptr};
            // Strides are in bytes: two per pixel, with no padding between rows, as CopyFrame
            // expects.
            int strides[4] = {width_ * 2, 0, 0, 0};
            sws_scale(scaler, frame_->data, frame_->linesize, 0, sourceHeight, planes, strides);
        }
    }

    std::unique_ptr<BudgetedInput> input_;
    AVIOContext* io_ = nullptr;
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

// Returns null both when the file is refused and when libav finds no playable picture stream in
// it. The refusal is filled in either way, but it speaks only of opening the file, not of decoding
// it.
std::unique_ptr<MovieFile> OpenMovieFile(const std::string& path, uint64_t sizeLimit, FileRefusal* refusal) {
    OutsideFile file = OutsideFile::Open(path, {.sizeLimit = sizeLimit});
    if (refusal != nullptr) {
        *refusal = file.Refusal();
    }
    if (!file.IsOpen()) {
        return nullptr;
    }
    auto movie = std::make_unique<LibavMovie>();
    if (!movie->Open(path, std::move(file))) {
        return nullptr;
    }
    return movie;
}

} // namespace platform
