/*
 * Turns a block of MPEG audio into PCM, one frame at a time. Open checks the first header, which
 * fixes the output layout for the whole stream, and resets the layer and synthesis state. Read
 * copies from a buffer of one decoded frame and calls DecodeNextFrame when that is used up;
 * NextHeader moves the position in the block. An outputPosition_ at the frame's size means the
 * buffer holds nothing more to read.
 */
#include "audio/mpeg_audio_decoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Samples by which each layer's output lags its input, dropped at the start of a stream.
int DelaySamples(int layer) {
    return layer == 1 ? 545 : layer == 2 ? 481 : 1105;
}

} // namespace

MpegAudioDecoder::MpegAudioDecoder() = default;

MpegAudioDecoder::~MpegAudioDecoder() {
    Close();
}

// Big-endian; the caller must have checked that four bytes are left.
uint32_t MpegAudioDecoder::WordAt(size_t byte) const {
    return (static_cast<uint32_t>(data_[byte]) << 24) | (static_cast<uint32_t>(data_[byte + 1]) << 16) |
           (static_cast<uint32_t>(data_[byte + 2]) << 8) | data_[byte + 3];
}

bool MpegAudioDecoder::ParseHeaderAtData() {
    return size_ >= 4 && ParseMpegFrameHeader(WordAt(0), first_);
}

bool MpegAudioDecoder::NextHeader() {
    size_t byte = nextBit_ / 8;
    if (byte + 4 > size_ || !ParseMpegFrameHeader(WordAt(byte), current_)) {
        return false;
    }
    // frameLength leaves out the four header bytes: a length of 413 ends the frame 417 bytes after
    // its start.
    size_t frameEnd = byte + 4 + static_cast<size_t>(current_.frameLength);
    if (current_.frameLength < 0 || frameEnd > size_) {
        return false;
    }
    // The position moves only when the whole frame lies in the block. After a failure it stays, so
    // later reads stop at the same place.
    currentBit_ = nextBit_;
    nextBit_ = frameEnd * 8;
    return true;
}

int MpegAudioDecoder::Open(const uint8_t* data, size_t size) {
    Close();
    data_ = data;
    // Null data counts as empty, so the header check below fails and Open returns -1.
    size_ = data ? size : 0;
    if (!ParseHeaderAtData()) {
        data_ = nullptr;
        size_ = 0;
        return -1;
    }
    open_ = true;
    sampleRate_ = first_.sampleRate;
    // Two bytes per sample: stereo with 1152 samples gives 2 * 1152 * 2 = 4608 bytes, just the
    // size of pcm_.
    pcmBytesPerFrame_ = static_cast<size_t>(first_.channels * first_.samplesPerFrame * 2);
    for (MpegSynthesis& synthesis : synthesis_) {
        synthesis.Reset();
    }
    layer12_.Reset();
    layer3_.Reset();
    std::fill(std::begin(pcm_), std::end(pcm_), int16_t{0});
    delaySkipped_ = false;
    Rewind();
    return 0;
}

void MpegAudioDecoder::Rewind() {
    // Marks the buffer as used up, so the next Read decodes the first frame again.
    outputPosition_ = pcmBytesPerFrame_;
    currentBit_ = 0;
    nextBit_ = 0;
}

void MpegAudioDecoder::Close() {
    open_ = false;
    data_ = nullptr;
    size_ = 0;
}

bool MpegAudioDecoder::DecodeNextFrame() {
    for (;;) {
        if (!NextHeader()) {
            return false;
        }
        // The output layout is fixed by the first frame; a frame of another stream is passed over.
        if (!IsSameMpegStream(first_, current_)) {
            // NextHeader has already moved at least four bytes on, so this loop comes to an end.
            continue;
        }
        break;
    }
    const uint8_t* body = data_ + currentBit_ / 8 + 4;
    int bytes = current_.frameLength;
    // The CRC word is skipped, not checked.
    if (current_.protection) {
        body += 2;
        bytes -= 2;
    }
    // Negative when the frame is too short to hold its CRC word.
    if (bytes < 0) {
        return false;
    }
    if (current_.layer == 3) {
        layer3_.DecodeFrame(current_, body, bytes, synthesis_, pcm_);
    } else {
        layer12_.DecodeFrame(current_, body, bytes, synthesis_, pcm_);
    }
    return true;
}

size_t MpegAudioDecoder::Read(uint8_t* buffer, size_t count) {
    if (!open_) {
        return 0;
    }
    size_t written = 0;
    while (written < count) {
        if (outputPosition_ >= pcmBytesPerFrame_) {
            if (!DecodeNextFrame()) {
                break;
            }
            outputPosition_ = 0;
            if (!delaySkipped_) {
                delaySkipped_ = true;
                // In bytes over all channels: layer 3 in stereo drops 2 * 1105 * 2 = 4420. Of a
                // 4608-byte frame, 188 bytes remain.
                outputPosition_ = static_cast<size_t>(first_.channels * DelaySamples(first_.layer) * 2);
                // A delay longer than one frame uses up whole frames first: with 2304-byte frames,
                // 4420 becomes 2116 in the second frame.
                while (outputPosition_ > pcmBytesPerFrame_) {
                    if (!DecodeNextFrame()) {
                        return written;
                    }
                    outputPosition_ -= pcmBytesPerFrame_;
                }
            }
        }
        size_t chunk = std::min(count - written, pcmBytesPerFrame_ - outputPosition_);
        std::memcpy(buffer + written, reinterpret_cast<const uint8_t*>(pcm_) + outputPosition_, chunk);
        outputPosition_ += chunk;
        written += chunk;
    }
    return written;
}
