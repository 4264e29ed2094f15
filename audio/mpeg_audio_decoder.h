#pragma once

#include "audio/mpeg_header.h"
#include "audio/mpeg_layer12.h"
#include "audio/mpeg_layer3.h"
#include "audio/mpeg_synthesis.h"

#include <cstddef>
#include <cstdint>

// Decodes an MPEG-1 or MPEG-2 audio stream (layers I, II and III) held in one block of memory into
// interleaved 16-bit PCM. The block starts with the first frame header; the decoder neither copies
// nor owns it, and never reads outside it. One thread uses a decoder at a time.
class MpegAudioDecoder {
  public:
    MpegAudioDecoder();
    virtual ~MpegAudioDecoder();
    MpegAudioDecoder(const MpegAudioDecoder&) = delete;
    MpegAudioDecoder& operator=(const MpegAudioDecoder&) = delete;

    // 0 when the block starts with a frame header this decoder accepts, else -1 and the decoder is
    // closed. Closes an open stream first.
    int Open(const uint8_t* data, size_t size);
    // Bytes of PCM written, at most count: fewer, then 0, once the data ends or a frame is damaged.
    // The decoder's delay is dropped once after Open.
    size_t Read(uint8_t* buffer, size_t count);
    // The next read starts again at the first frame, without dropping the delay again.
    void Rewind();
    void Close();

    bool IsOpen() const { return open_; }
    // Of the first frame, valid after a successful Open.
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return first_.channels; }
    const MpegFrameHeader& FirstHeader() const { return first_; }
    // Bit offset of the current frame in the block.
    size_t ReadPosition() const { return currentBit_; }

  protected:
    // Reads the header at the next frame position and moves on; false when there is no valid
    // header there or its frame would reach past the block's end.
    virtual bool NextHeader();
    // Reads the header at the start of the block.
    virtual bool ParseHeaderAtData();

  private:
    // Decodes the next frame of the stream into the PCM buffer, skipping frames of another
    // stream; false when the data ends or a frame is damaged.
    bool DecodeNextFrame();
    uint32_t WordAt(size_t byte) const;

    bool open_ = false;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    MpegFrameHeader first_;
    MpegFrameHeader current_;
    int sampleRate_ = 0;
    size_t pcmBytesPerFrame_ = 0;
    size_t currentBit_ = 0;
    size_t nextBit_ = 0;
    size_t outputPosition_ = 0;
    bool delaySkipped_ = false;
    MpegSynthesis synthesis_[2];
    MpegLayer12Decoder layer12_;
    MpegLayer3Decoder layer3_;
    int16_t pcm_[1152 * 2] = {};
};
