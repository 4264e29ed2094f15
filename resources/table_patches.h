#pragma once

#include <cstdint>
#include <span>

// Whole tables that the patch overlay replaces in memory at load, by their owners: a group of 8
// hues (record: 4-byte header, 8 hue records of 88 bytes) and an ASCII font slot (224 glyphs of
// width, height, vertical offset and pixels). The bytes are bounded by the overlay's file; the
// receiver reads nothing beyond them.
void ReplaceHueGroup(int32_t group, std::span<const uint8_t> bytes);
void ReplaceAsciiFont(int32_t slot, std::span<const uint8_t> bytes);
