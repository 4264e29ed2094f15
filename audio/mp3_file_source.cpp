/*
 * Supplies PCM from an MPEG audio file mapped into memory. Open starts the decoder at the first
 * 0xFF byte, and Read decodes straight from the mapping, which must therefore stay open as long as
 * the decoder is in use.
 */
#include "audio/mp3_file_source.h"

#include <algorithm>

bool Mp3FileSource::Open(const std::string& path) {
    if (file_.Open(path, MaxFileBytes) != platform::ReadOnlyMapping::Result::Mapped) {
        return false;
    }
    // Whatever precedes the first frame (a tag, say) is skipped up to the first 0xFF.
    const uint8_t* begin = file_.Data();
    const uint8_t* end = begin + file_.Size();
    const uint8_t* first = std::find(begin, end, uint8_t{0xFF});
    if (first == end) {
        file_.Close();
        return false;
    }
    skipped_ = static_cast<size_t>(first - begin);
    dataSize_ = file_.Size() - skipped_;
    if (decoder_.Open(first, dataSize_) != 0) {
        file_.Close();
        return false;
    }
    sampleRate_ = decoder_.SampleRate();
    channels_ = decoder_.Channels();
    return true;
}

size_t Mp3FileSource::Read(uint8_t* buffer, size_t count) {
    // ReadPosition counts bits and dataSize_ bytes, hence the division by 8.
    if (!decoder_.IsOpen() || decoder_.ReadPosition() / 8 > dataSize_) {
        return 0;
    }
    return decoder_.Read(buffer, count);
}

void Mp3FileSource::Rewind() {
    decoder_.Rewind();
}
