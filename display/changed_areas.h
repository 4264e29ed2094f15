#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <span>
#include <vector>

// A frame is compared with the picture on the screen in blocks of this size, and a changed block is
// handed over whole: small enough that a few moving rain drops cost a few blocks, large enough that
// the comparison and the list stay cheap.
constexpr int32_t ChangedBlockWidth = 32;
constexpr int32_t ChangedBlockHeight = 8;

// The parts of `frame` that differ from `shown` (both `width` x `height` pixels, rows packed), as
// rectangles made of whole blocks (cut at the frame's edges): neighbouring changed blocks of a band
// make one rectangle, and a rectangle continues down while the bands below change in the same
// columns. Empty when nothing changed; a size that does not match gives the whole frame.
// `bandsToCompare`, when given, holds one flag per band of ChangedBlockHeight rows: a band whose flag
// is 0 is known to be unchanged and is not compared.
std::vector<platform::Rect> ChangedAreas(std::span<const uint16_t> frame, std::span<const uint16_t> shown,
                                         int32_t width, int32_t height,
                                         std::span<const uint8_t> bandsToCompare = {});
