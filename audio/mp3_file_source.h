#pragma once

#include "audio/mpeg_audio_decoder.h"
#include "audio/stream_source.h"
#include "platform/files.h"

// An MPEG audio file mapped into memory and decoded in place, never read whole.
class Mp3FileSource : public StreamSource {
  public:
    // Music files larger than this are refused rather than mapped.
    static constexpr uint64_t MaxFileBytes = 1ULL << 30;

    bool Open(const std::string& path) override;
    size_t Read(uint8_t* buffer, size_t count) override;
    void Rewind() override;

  private:
    platform::ReadOnlyMapping file_;
    MpegAudioDecoder decoder_;
    size_t dataSize_ = 0;
    size_t skipped_ = 0;
};
