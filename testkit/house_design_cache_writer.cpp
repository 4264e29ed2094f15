/*
 * Writes house designs as cache text and makes large designs to fill it. The output depends only
 * on the arguments, so a test can build the same design again and compare.
 */
#include "testkit/house_design_cache_writer.h"

namespace testkit {

std::string HouseDesignCacheText(const std::vector<CachedDesign>& designs) {
    std::string text = " ver 5\n";
    for (const CachedDesign& design : designs) {
        // The cast makes serials from 0x80000000 up negative: 0x80000001 is printed as
        // -2147483647.
        text += std::to_string(static_cast<int32_t>(design.serial)) + "\t" + std::to_string(design.revision) +
                "\t" + std::to_string(design.pieces.size()) + "\t" + std::to_string(design.x) + "\t" +
                std::to_string(design.y) + "\t" + std::to_string(design.z) + "\t" +
                std::to_string(design.useCount) + "\n";
        for (const CachedDesignPiece& piece : design.pieces) {
            text += std::to_string(piece.graphic) + "\t" + std::to_string(piece.hue) + "\t" +
                    std::to_string(piece.x) + "\t" + std::to_string(piece.y) + "\t" +
                    std::to_string(piece.z) + "\n";
        }
    }
    return text;
}

CachedDesign LargeCachedDesign(uint32_t serial, int32_t x, int32_t y, int32_t z, size_t pieceCount) {
    CachedDesign design{serial, 1, x, y, z, 1, {}};
    design.pieces.reserve(pieceCount);
    // The house's own piece counts towards pieceCount, so the loop below starts at 1.
    if (pieceCount > 0) {
        design.pieces.push_back({1, 0, 0, 0, 0});
    }
    for (size_t i = 1; i < pieceCount; ++i) {
        // Each 900 pieces fill a 30 x 30 layer with x and y from -15 to 14. Piece 931 has cell 31,
        // so it stands at (-14, -14) with z 27. Heights run 7, 27, 47, 67 and repeat after 3600
        // pieces.
        const auto cell = static_cast<int32_t>(i % 900);
        design.pieces.push_back({static_cast<uint16_t>(0x0100 + (serial + i) % 0x3F00),
                                 static_cast<uint16_t>(i % 3 == 0 ? 0x0481 : 0),
                                 static_cast<int16_t>(cell % 30 - 15), static_cast<int16_t>(cell / 30 - 15),
                                 static_cast<int16_t>(7 + 20 * static_cast<int32_t>(i / 900 % 4))});
    }
    return design;
}

} // namespace testkit
