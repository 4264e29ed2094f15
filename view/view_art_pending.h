#pragma once

#include "gfx/geometry.h"

#include <cstdint>
#include <span>

class LandTile;
class StretchedLandTile;

// Land tiles and animation frames: bounds and drawing of the two land classes, the 44 x 44
// diamond, the animation records with their frames, and the mount tables. Drawing goes into the
// render pass's painter (CurrentViewPainter), clipped to the clip given in view pixels.

void ComputeLandTileBounds(LandTile& tile);
void ComputeStretchedLandTileBounds(StretchedLandTile& tile);
void DrawLandTile(LandTile& tile, const Rect& clip);
void DrawStretchedLandTile(StretchedLandTile& tile, const Rect& clip);
// The diamond of a land id with its top-left corner at view pixel (x, y).
void DrawFlatLandTile(int32_t landId, int32_t x, int32_t y, const Rect& clip);
void DrawFlatLandTileGrey(int32_t landId, int32_t x, int32_t y, const Rect& clip);

// One frame of an animation record: its reference point, size and run list.
struct AnimationFrame {
    int16_t centreX = 0;
    int16_t centreY = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::span<const uint8_t> runs;
};

// An animation record read from the animation file the selector points at: its palette and
// frames, checked against the record's bytes. Valid until the next record is read.
struct AnimationRecord {
    const uint16_t* palette = nullptr;
    int32_t frameCount = 0;
    // False for a frame index out of range or a missing frame.
    bool (*frame)(const AnimationRecord& record, int32_t index, AnimationFrame& out) = nullptr;
    const uint8_t* bytes = nullptr;
    size_t length = 0;
};
// Null for a missing or damaged record.
const AnimationRecord* GetAnimationRecord(int32_t recordId);

// The frame with its reference point at world pixel (X, Y); the hue word holds the hue number in
// bits 0-13, darkening in bit 14 and partial hue in bit 15.
void DrawAnimationFrame(bool mirrored, uint32_t hue, int32_t x, int32_t y, const Rect& clip,
                        const uint16_t* palette, std::span<const uint8_t> runs);
void DrawAnimationShadow(bool mirrored, int32_t x, int32_t y, const Rect& clip,
                         std::span<const uint8_t> runs);

int32_t MountItemToBody(int32_t mountGraphic);
bool FemaleEquipmentAnim(int32_t body, int32_t& animation);
// The mount table's entry for a mount item graphic (the first entry for one it does not list).
struct MountTableEntry {
    int32_t graphic;
    int32_t body;
    int32_t yOffset;
    int32_t width;
    int32_t height;
};
const MountTableEntry& MountTableEntryFor(int32_t mountGraphic);
// Whether the table lists the graphic.
bool IsInMountTable(int32_t mountGraphic);
// The rectangle of the mount's table entry centred on (x, y).
void GetMountRect(int32_t mountGraphic, int32_t x, int32_t y, int32_t& right, int32_t& left, int32_t& top,
                  int32_t& bottom);
