#pragma once

#include "resources/tile_data.h"

#include <cstdint>

// A design piece's static tile facts; graphics beyond the table (the server may send any 16-bit
// value) read as a flat tile without flags.
inline const StaticTileRecord* DesignTileOf(int32_t graphic) {
    return graphic >= 0 && graphic < TileCount ? &StaticTileData[static_cast<size_t>(graphic)] : nullptr;
}
inline int32_t DesignTileHeight(int32_t graphic) {
    const StaticTileRecord* tile = DesignTileOf(graphic);
    return tile != nullptr ? tile->height : 0;
}
inline uint32_t DesignTileFlags(int32_t graphic) {
    const StaticTileRecord* tile = DesignTileOf(graphic);
    return tile != nullptr ? tile->flags : 0;
}
inline bool IsTallDesignPiece(int32_t graphic) {
    return DesignTileHeight(graphic) > 1;
}
