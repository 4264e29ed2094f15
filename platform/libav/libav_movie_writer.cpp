/*
 * Encodes RGB pictures, with an optional sound track, into an AVI file with MPEG-4 video.
 * WriteMovieSections builds the streams, opens the file and writes the header, then sends each
 * picture followed by the sound that belongs beside it. Encoding holds all libav objects, so any
 * early return releases them, and its Send moves the encoders' packets into the file. The order
 * matters: both streams must be set up before the header, and the encoders emptied before the
 * trailer. When the picture size changes, the picture encoder is emptied and replaced while the
 * file and the frame numbering go on.
 */
#include "platform/movie_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Everything one encoding holds, released in the right order whatever step failed.
struct Encoding {
    AVFormatContext* output = nullptr;
    AVCodecContext* encoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    AVCodecContext* soundEncoder = nullptr;
    AVFrame* soundFrame = nullptr;
    // Set once avio_open has succeeded, so the destructor closes pb only when there is a file
    // behind it.
    bool fileOpen = false;

    ~Encoding() {
        av_frame_free(&soundFrame);
        avcodec_free_context(&soundEncoder);
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (output != nullptr) {
            if (fileOpen) {
                // The file must be closed while output still exists, because pb is a field of the
                // context freed next.
                avio_closep(&output->pb);
            }
            avformat_free_context(output);
        }
    }

    // Sends one frame (null: the end) and writes every packet the encoder hands back.
    bool Send(AVFrame* source, AVStream* stream) { return Send(encoder, source, stream); }
    // Both encoders go through here, sharing e.packet, which must be allocated before the first
    // call. After a null source the encoder takes no more frames.
    bool Send(AVCodecContext* by, AVFrame* source, AVStream* stream) {
        if (avcodec_send_frame(by, source) < 0) {
            return false;
        }
        while (true) {
            const int received = avcodec_receive_packet(by, packet);
            // EAGAIN means the encoder wants another frame, and EOF that it has been emptied; both
            // are the normal end of this loop.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
                return true;
            }
            if (received < 0) {
                return false;
            }
            // The muxer may choose its own time base when the header is written, so times are
            // converted: 30 in units of 1/15 becomes 2000 in units of 1/1000.
            av_packet_rescale_ts(packet, by->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so it can be filled again
            // on the next round.
            if (av_interleaved_write_frame(output, packet) < 0) {
                return false;
            }
        }
    }
};

// The sound track as MPEG audio layer II beside the pictures.
AVStream* AddSoundStream(Encoding& e, const MovieSoundTrack& sound) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (codec == nullptr || sound.channels < 1 || sound.channels > 2) {
        return nullptr;
    }
    AVStream* stream = avformat_new_stream(e.output, nullptr);
    e.soundEncoder = avcodec_alloc_context3(codec);
    if (stream == nullptr || e.soundEncoder == nullptr) {
        return nullptr;
    }
    e.soundEncoder->sample_fmt = AV_SAMPLE_FMT_S16;
    e.soundEncoder->sample_rate = sound.rate;
    // 64000 bits per second for each channel, so stereo gets 128000.
    e.soundEncoder->bit_rate = 64000L * sound.channels;
    av_channel_layout_default(&e.soundEncoder->ch_layout, sound.channels);
    // One tick is one sample, so a frame's time is simply the number of its first sample.
    e.soundEncoder->time_base = AVRational{1, sound.rate};
    if (avcodec_open2(e.soundEncoder, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, e.soundEncoder) < 0) {
        return nullptr;
    }
    stream->time_base = e.soundEncoder->time_base;
    e.soundFrame = av_frame_alloc();
    if (e.soundFrame == nullptr) {
        return nullptr;
    }
    e.soundFrame->format = AV_SAMPLE_FMT_S16;
    e.soundFrame->sample_rate = sound.rate;
    // The encoder fixes its frame size when it is opened, so this can only be read after
    // avcodec_open2.
    e.soundFrame->nb_samples = e.soundEncoder->frame_size;
    if (av_channel_layout_copy(&e.soundFrame->ch_layout, &e.soundEncoder->ch_layout) < 0 ||
        av_frame_get_buffer(e.soundFrame, 0) < 0) {
        return nullptr;
    }
    return stream;
}

// Encodes the sound track's frames that start before the sample `until`, the last one padded
// with silence.
bool SendSoundUntil(Encoding& e, AVStream* stream, const MovieSoundTrack& sound, int64_t until,
                    int64_t& sent) {
    // Counts samples per channel, as do until and sent; only the indexes into the sample arrays
    // are multiplied by the channels.
    const int64_t total = static_cast<int64_t>(sound.samples.size()) / sound.channels;
    const int frameSize = e.soundEncoder->frame_size;
    // Frames go out whole, so sent may pass until and the next call then starts later. With 3000
    // samples and frames of 1152 they start at 0, 1152 and 2304; the last holds 696 samples and
    // 456 of silence, and sent ends at 3456.
    while (sent < std::min(until, total)) {
        // The encoder may still refer to the buffer of the frame before, so a shared one is
        // replaced before it is filled again.
        if (av_frame_make_writable(e.soundFrame) < 0) {
            return false;
        }
        auto* samples = reinterpret_cast<int16_t*>(e.soundFrame->data[0]);
        for (int64_t i = 0; i < static_cast<int64_t>(frameSize) * sound.channels; ++i) {
            const int64_t at = sent * sound.channels + i;
            samples[i] = at < total * sound.channels ? sound.samples[static_cast<size_t>(at)] : int16_t{0};
        }
        e.soundFrame->pts = sent;
        if (!e.Send(e.soundEncoder, e.soundFrame, stream)) {
            return false;
        }
        sent += frameSize;
    }
    return true;
}

// An encoder for pictures of one size, with the frame and the scaler that feed it; an encoder already
// open is replaced.
bool OpenPictureEncoder(Encoding& e, int32_t width, int32_t height, int32_t framesPerSecond) {
    avcodec_free_context(&e.encoder);
    av_frame_free(&e.frame);
    sws_freeContext(e.scaler);
    // sws_freeContext does not clear the pointer as the two calls above do; left as it was, an
    // early return would have the destructor free it again.
    e.scaler = nullptr;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    e.encoder = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    if (e.encoder == nullptr) {
        return false;
    }
    e.encoder->width = width;
    e.encoder->height = height;
    // One tick is one picture, so SendPicture can use the picture's number as its time.
    e.encoder->time_base = AVRational{1, framesPerSecond};
    e.encoder->framerate = AVRational{framesPerSecond, 1};
    e.encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    e.encoder->gop_size = 12;
    // Without B-frames the pictures are stored in the order they are shown.
    e.encoder->max_b_frames = 0;
    e.encoder->flags |= AV_CODEC_FLAG_QSCALE;
    // Together with the QSCALE flag this asks for a fixed quantizer of 2, given in libav's lambda
    // units, and not for a bit rate.
    e.encoder->global_quality = FF_QP2LAMBDA * 2;
    // Some containers want the codec headers in the file header and not in the packets; the
    // encoder must know before it is opened.
    if (e.output->oformat->flags & AVFMT_GLOBALHEADER) {
        e.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(e.encoder, codec, nullptr) < 0) {
        return false;
    }
    e.frame = av_frame_alloc();
    if (e.frame == nullptr) {
        return false;
    }
    e.frame->format = e.encoder->pix_fmt;
    e.frame->width = width;
    e.frame->height = height;
    if (av_frame_get_buffer(e.frame, 0) < 0) {
        return false;
    }
    e.scaler = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P, SWS_POINT,
                              nullptr, nullptr, nullptr);
    return e.scaler != nullptr;
}

// Converts one picture and sends it. Its pixel count must match the section, since the scaler
// reads width * height pixels from the buffer built here.
bool SendPicture(Encoding& e, AVStream* stream, const MovieSection& section, const RgbFrame& pixels,
                 int64_t index) {
    if (pixels.size() != static_cast<size_t>(section.width) * section.height) {
        return false;
    }
    std::vector<uint8_t> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Bits 16-23 are red, 8-15 green and 0-7 blue; the top byte is dropped. 0x00FF8000 becomes
        // 255, 128, 0.
        rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
    }
    // The encoder may still hold the picture sent before, so its buffer must not be overwritten in
    // place.
    if (av_frame_make_writable(e.frame) < 0) {
        return false;
    }
    const uint8_t* planes[1] = {rgb.data()};
    const int strides[1] = {section.width * 3};
    sws_scale(e.scaler, planes, strides, 0, section.height, e.frame->data, e.frame->linesize);
    e.frame->pts = index;
    return e.Send(e.frame, stream);
}

} // namespace

bool WriteMovieFile(const std::string& path, int32_t width, int32_t height, int32_t framesPerSecond,
                    const std::vector<RgbFrame>& frames, const MovieSoundTrack& sound) {
    return WriteMovieSections(path, framesPerSecond, {{width, height, frames}}, sound);
}

// The sections play one after the other at one frame rate, while the sound runs across all of
// them.
bool WriteMovieSections(const std::string& path, int32_t framesPerSecond,
                        const std::vector<MovieSection>& sections, const MovieSoundTrack& sound) {
    av_log_set_level(AV_LOG_QUIET);
    if (sections.empty() || framesPerSecond <= 0) {
        return false;
    }
    // All sizes are checked before the file is opened, so a bad later section does not touch an
    // existing file. They must be even because YUV420P stores one colour sample for each block of
    // two by two pixels.
    for (const MovieSection& section : sections) {
        if (section.width <= 0 || section.height <= 0 || section.width % 2 != 0 || section.height % 2 != 0) {
            return false;
        }
    }
    Encoding e;
    // AVI keeps the frame count in its header, which the player reads; the name's extension is ours.
    if (avformat_alloc_output_context2(&e.output, nullptr, "avi", path.c_str()) < 0) {
        return false;
    }
    AVStream* stream = avformat_new_stream(e.output, nullptr);
    if (stream == nullptr ||
        !OpenPictureEncoder(e, sections.front().width, sections.front().height, framesPerSecond) ||
        avcodec_parameters_from_context(stream->codecpar, e.encoder) < 0) {
        return false;
    }
    stream->time_base = e.encoder->time_base;
    AVStream* soundStream = nullptr;
    if (!sound.samples.empty() && (soundStream = AddSoundStream(e, sound)) == nullptr) {
        return false;
    }
    int64_t soundSent = 0;
    if (avio_open(&e.output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        return false;
    }
    e.fileOpen = true;
    // The header describes the streams, so both must have their parameters by now; the picture
    // size in it is the first section's.
    if (avformat_write_header(e.output, nullptr) < 0) {
        return false;
    }
    e.packet = av_packet_alloc();
    if (e.packet == nullptr) {
        return false;
    }
    // Runs on across sections, because picture times must keep rising in the one stream.
    int64_t index = 0;
    for (const MovieSection& section : sections) {
        // A later size starts afresh: what the first encoder holds goes out, and the next one begins
        // with a key frame that carries its own size.
        if (&section != &sections.front() &&
            (!e.Send(nullptr, stream) ||
             !OpenPictureEncoder(e, section.width, section.height, framesPerSecond))) {
            return false;
        }
        for (const RgbFrame& pixels : section.frames) {
            if (!SendPicture(e, stream, section, pixels, index++)) {
                return false;
            }
            // index already counts the picture just sent, so the sound reaches at least to that
            // picture's end, if the track is long enough. At 44100 Hz and 15 pictures per second
            // the first call sends the frames that start before sample 2940.
            if (soundStream != nullptr &&
                !SendSoundUntil(e, soundStream, sound, index * sound.rate / framesPerSecond, soundSent)) {
                return false;
            }
        }
    }
    if (soundStream != nullptr) {
        // Sound longer than the pictures is written out in full, then the encoder is emptied with
        // a null frame.
        if (!SendSoundUntil(e, soundStream, sound, INT64_MAX, soundSent) ||
            !e.Send(e.soundEncoder, nullptr, soundStream)) {
            return false;
        }
    }
    // The trailer completes the file and writes out packets the muxer still queues, so it comes
    // after the last Send.
    return e.Send(nullptr, stream) && av_write_trailer(e.output) == 0;
}

} // namespace platform
