#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class RleImage;

// The 44-row diamond picture of a flat land tile: 1012 pixels (5-5-5), rows stored one after the
// other without headers (row r < 22 holds 2(r + 1) pixels, row r >= 22 holds 88 - 2r).
inline constexpr int32_t LandArtPixelCount = 1012;
using LandArt = std::array<uint16_t, LandArtPixelCount>;

// The land art of a land id (id & 0x7FFF), else that of land id 0; null when neither has a whole
// record. A record shorter than the diamond is damage: it is reported once and never read.
const LandArt* GetLandArtOrDefault(int32_t landId);

// The static art picture of an art id (static graphic + 0x4000, id & 0x7FFF), else art id 0's; null
// when neither decodes. A record that is there but malformed is reported once.
const RleImage* GetArtOrDefault(int32_t artId);

// A square texture of 5-5-5 pixels, 64 or 128 on a side.
struct Texture {
    int32_t size = 0;
    // log2 of size: a row starts at v << rowShift.
    int32_t rowShift = 0;
    std::vector<uint16_t> pixels;
};

// The texture of a texture id (1..4095), or null when the id is out of range or there is no record.
// A record whose size value is neither 0 (64 x 64) nor 1 (128 x 128), or that is shorter than its
// square, is reported once and left out.
const Texture* GetTexture(int32_t textureId);

// Reports a damaged data-file record the first time it is met and answers whether it reported it
// now, so that a picture drawn every frame is reported once, never every frame.
bool ReportDamagedRecord(const char* fileName, int32_t recordId);

// Drops every picture read so far, after the data files changed (and between tests).
void ForgetArtLookups();
