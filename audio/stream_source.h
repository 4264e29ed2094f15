#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Where a music stream's PCM comes from: interleaved 16-bit samples at SampleRate().
class StreamSource {
  public:
    virtual ~StreamSource() = default;
    // True when the source is ready to read.
    virtual bool Open(const std::string& path) = 0;
    // Bytes written into buffer, at most count; 0 at the end of the data.
    virtual size_t Read(uint8_t* buffer, size_t count) = 0;
    virtual void Rewind() = 0;

    int32_t SampleRate() const { return sampleRate_; }
    int32_t Channels() const { return channels_; }
    bool Loops() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

  protected:
    int32_t sampleRate_ = -1;
    int32_t channels_ = 2;
    bool loop_ = false;
};
