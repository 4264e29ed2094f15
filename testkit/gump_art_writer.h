#pragma once

#include "testkit/index_writer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace testkit {

// An interface-art record: one i32 row offset per row (in 4-byte units from the record's start),
// then each row as runs of {u16 colour, u16 length} covering the width.
std::vector<uint8_t> EncodeGumpArt(int width, int height, std::span<const uint16_t> pixels);
// The index extra value holding the size.
inline int32_t GumpArtExtra(int width, int height) {
    return static_cast<int32_t>((static_cast<uint32_t>(width) << 16) | static_cast<uint32_t>(height));
}
// Adds a picture as piece id of an interface-art index.
void AddGumpArt(IndexWriter& gumps, int32_t id, int width, int height, std::span<const uint16_t> pixels);

} // namespace testkit
