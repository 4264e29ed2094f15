#include "platform/compression.h"

#include <algorithm>
#include <memory>
#include <zlib.h>

namespace platform {

uint32_t Adler32(std::span<const uint8_t> bytes) {
    uLong sum = adler32(0L, Z_NULL, 0);
    // adler32 takes at most a uInt of bytes per call.
    constexpr size_t Step = 1u << 30;
    for (size_t offset = 0; offset < bytes.size(); offset += Step) {
        const size_t count = std::min(Step, bytes.size() - offset);
        sum = adler32(sum, bytes.data() + offset, static_cast<uInt>(count));
    }
    return static_cast<uint32_t>(sum);
}

std::optional<std::vector<uint8_t>> Compress(std::span<const uint8_t> bytes, size_t capacity) {
    std::vector<uint8_t> stream(capacity);
    uLongf size = static_cast<uLongf>(capacity);
    if (compress(stream.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK) {
        return std::nullopt;
    }
    stream.resize(size);
    return stream;
}

std::optional<std::vector<uint8_t>> Uncompress(std::span<const uint8_t> stream, size_t capacity) {
    // The room is left uncleared: zlib writes what it unpacks and only that much is copied out, so a
    // small file does not pay for clearing (and touching) the whole capacity.
    const std::unique_ptr<uint8_t[]> room(new uint8_t[std::max<size_t>(capacity, 1)]);
    uLongf size = static_cast<uLongf>(capacity);
    // A stream that needs more room than capacity stops with Z_BUF_ERROR, as does a cut-off one.
    if (uncompress(room.get(), &size, stream.data(), static_cast<uLong>(stream.size())) != Z_OK) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(room.get(), room.get() + size);
}

} // namespace platform
