#include "audio/mpeg_audio_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Decodes arbitrary bytes as an MPEG audio stream held in a block of exactly their size, so that
// AddressSanitizer catches any read outside it; reads in uneven chunks, rewinds and reads again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block(data, data + size);
    MpegAudioDecoder decoder;
    if (decoder.Open(block.data(), block.size()) != 0) {
        if (decoder.IsOpen()) {
            std::abort();
        }
        return 0;
    }
    std::vector<uint8_t> pcm(4608);
    const size_t chunks[] = {4608, 1, 777};
    for (size_t pass = 0; pass < 2; ++pass) {
        for (size_t i = 0;; ++i) {
            size_t want = chunks[i % 3];
            size_t got = decoder.Read(pcm.data(), want);
            if (got > want) {
                std::abort();
            }
            if (got == 0) {
                break;
            }
        }
        decoder.Rewind();
    }
    return 0;
}
