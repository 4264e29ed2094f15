#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class PlayerMobile;
class WorldObject;

// What an object of a cell means to a walker.
namespace SurfaceKind {
inline constexpr uint16_t Occupies = 1;
inline constexpr uint16_t Surface = 2;
// A bridge or stair that may be entered from its bottom.
inline constexpr uint16_t Bridge = 4;
} // namespace SurfaceKind

struct SurfaceRecord {
    uint16_t kind = 0;
    int16_t bottom = 0;
    int16_t top = 0;
    int16_t height = 0;
    // Null for mobiles.
    WorldObject* object = nullptr;
};

// How the walker meets the objects of a cell.
enum class WalkMode : int32_t {
    Normal = 0,
    // A ghost passes doors and the like.
    GhostLike = 1,
    // Every object a surface and a bridge.
    EverySurface = 2,
    // Only wet land and wet objects carry the walker.
    Swimming = 3,
};

inline constexpr size_t MaxCellSurfaces = 256;

// The records of one cell, with room for the closing record the step test appends.
struct CellSurfaces {
    std::array<SurfaceRecord, MaxCellSurfaces + 1> records;
    size_t count = 0;

    std::span<SurfaceRecord> Records() { return {records.data(), count}; }
};

// The mode the step test takes for the walker: ghost-like for a ghost or body 987, swimming on the
// sea mount, else normal.
WalkMode WalkModeOf(const PlayerMobile* walker);

// The records of the objects in the grid cell of (x, y), from the last drawn down, at most 256.
void GetCellSurfaces(int32_t x, int32_t y, WalkMode mode, CellSurfaces& surfaces);
