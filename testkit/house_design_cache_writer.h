#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

struct CachedDesignPiece {
    uint16_t graphic = 0;
    uint16_t hue = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

struct CachedDesign {
    uint32_t serial = 0;
    uint32_t revision = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t useCount = 1;
    std::vector<CachedDesignPiece> pieces;
};

// "Multicache.dat" as the program writes it: " ver 5", then for each design a header line of seven
// tab-separated numbers (serial printed as a signed 32-bit number, revision, piece count, position,
// use count) and one line of five numbers per piece.
std::string HouseDesignCacheText(const std::vector<CachedDesign>& designs);

// A design of `pieceCount` pieces for the house `serial` standing at (x, y, z): its own piece first,
// then pieces that differ from design to design and from piece to piece, as a large house's do.
CachedDesign LargeCachedDesign(uint32_t serial, int32_t x, int32_t y, int32_t z, size_t pieceCount);

} // namespace testkit
