#pragma once

#include "gfx/geometry.h"

#include <cstdint>
#include <span>

class StaticObject;
class WorldObject;

// The light levels, 0 (full light) to 31 (darkest).
struct LightLevelState {
    int32_t global = 0;
    int32_t personal = 0;
};
LightLevelState& TheLightLevels();
int32_t GetLightLevelGlobal();
void SetLightLevelGlobal(int32_t level);

// The light pictures: "lightidx.mul" entries of {offset, length, width, height} into
// "light.mul", whose pictures are width x height signed strengths, row after row.
struct LightImage {
    const int8_t* values = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};
inline constexpr int32_t LightIdCount = 100;
// Uses these bytes (which must outlive their use) as the two light files.
void UseLightFileBytes(std::span<const uint8_t> index, std::span<const uint8_t> images);
// An entry that lies outside either file, or an id of 100 or more, has no picture.
bool FindLightImage(int32_t id, LightImage& image);
// Changes whenever the light pictures are replaced or released.
uint64_t LightFilesGeneration();

// The colour a light-giving graphic shines in: 0 for white, else the colour's number.
int32_t LightColourOfGraphic(uint32_t graphic);

// The ambient level of a block before its lights.
int32_t AmbientLightLevel(bool coloured);

// Where a light-list entry shines from and with which picture.
struct LightPlacement {
    const WorldObject* anchor = nullptr;
    int32_t id = LightIdCount;
    // View pixels of the picture's top-left corner.
    int32_t left = 0;
    int32_t top = 0;
};
// False for an entry that gives no light (id 100 or more).
bool PlaceLight(const StaticObject& entry, bool coloured, LightPlacement& placement);
// Whether the anchor is hidden, not placed or covered by what stands in the cell in front of it.
bool IsLightBlocked(const WorldObject& anchor);

void InvalidateObjectLightArea(WorldObject* object);
