#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// zlib's checksum of the bytes (1 for none).
uint32_t Adler32(std::span<const uint8_t> bytes);

// The bytes as one zlib stream; nothing when the stream would take more than capacity bytes or
// compression fails.
std::optional<std::vector<uint8_t>> Compress(std::span<const uint8_t> bytes, size_t capacity);

// What a whole, sound zlib stream holds, when that is at most capacity bytes; nothing otherwise.
// Only capacity bytes are ever set aside, whatever the stream would unpack to.
std::optional<std::vector<uint8_t>> Uncompress(std::span<const uint8_t> stream, size_t capacity);

} // namespace platform
