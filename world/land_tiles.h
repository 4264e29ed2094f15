#pragma once

#include "world/world_object.h"

#include <array>
#include <cstdint>

// A flat terrain cell, drawn as a 44 x 44 diamond.
class LandTile : public WorldObject {
  public:
    static constexpr size_t PoolBlockSize = 128;

    bool IsLand() const override { return true; }
    // Sets the tile's graphic and position; the view draws it from these alone.
    void Init(uint16_t tileGraphic, int16_t atX, int16_t atY, int16_t atZ);

    uint16_t graphic = 0;

  protected:
    void ReturnToPool() override;
};

// A terrain cell drawn over its four corner heights.
class StretchedLandTile : public WorldObject {
  public:
    static constexpr size_t PoolBlockSize = 128;

    bool IsLand() const override { return true; }
    bool IsStretchedLand() const override { return true; }
    int32_t GetSurfaceZ() const override;
    int32_t GetLowestZ() const override;
    int32_t GetEdgeZ(int32_t direction) const override;
    // Sets graphic, position and corners, then lets the view prepare the tile (its shading).
    void Init(uint16_t tileGraphic, int16_t atX, int16_t atY, int16_t atZ,
              const std::array<int32_t, 4>& corners);

    uint16_t graphic = 0;
    std::array<int32_t, 4> cornerHeights{};
    // The view's shading, worked out once when the tile is set up: whether it faces away from the
    // viewer, the light (0..15) of each corner, the two triangles as corner numbers and each
    // triangle's highest corner.
    bool backFacing = false;
    std::array<int32_t, 4> vertexLight{};
    std::array<std::array<uint8_t, 3>, 2> triangles{};
    std::array<uint8_t, 2> highestCorner{};

  protected:
    void ReturnToPool() override;
};

struct MapPosition {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

LandTile* NewLandTile(uint16_t graphic, MapPosition position);
StretchedLandTile* NewStretchedLandTile(uint16_t graphic, MapPosition position,
                                        const std::array<int32_t, 4>& corners);
