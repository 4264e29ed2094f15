#pragma once

#include "gfx/geometry.h"
#include "gfx/painter.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class Mobile;
struct AnimationFrame;

// A human that stands still on a chair is drawn sitting: its standing picture is composed off
// screen, then drawn through a fixed remapping that lowers the body and bends the legs.

// Mask bits: 1, 2, 4, 8 for directions 0, 2, 4, 6; 0x10: only while the mobile's extra pose is on.
struct ChairEntry {
    uint16_t graphic = 0;
    uint8_t mask = 0;
    // The downward shift for directions 2 and 4, and for directions 0 and 6.
    int8_t sideOffset = 0;
    int8_t frontOffset = 0;
    // Half the width of the chair's front, redrawn over the sitter facing 0 or 6.
    uint8_t frontHalfWidth = 0;
};
std::span<const ChairEntry> ChairTable();
// The index of the graphic's first entry with a mask, or -1.
int32_t FindChairEntry(int32_t graphic);

inline constexpr int32_t CompositeWidth = 64;
inline constexpr int32_t CompositeHeight = 128;
// Where a frame's reference point lies in the composite.
inline constexpr int32_t CompositeReferenceX = 32;
inline constexpr int32_t CompositeReferenceY = 80;

struct SittingState {
    int32_t chair = -1;
    std::vector<uint16_t> composite = std::vector<uint16_t>(CompositeWidth * CompositeHeight);
    // View pixels where the composite's top-left lands before the chair's offset.
    int32_t placementX = 0;
    int32_t placementY = 0;
    bool mirrored = false;
    int32_t direction = 0;
};
SittingState& TheSittingState();

// Also records the chair.
bool IsSittingOnChair(const Mobile& mobile);
// The facing nearest to the direction that the recorded chair allows.
int32_t AdjustSittingDirection(int32_t direction);
// The composite index shown at destination row r, column c for a direction (0, 2, 4 or 6).
int32_t SittingRemapIndex(int32_t direction, int32_t row, int32_t column);
// The standing animation's index for a body and facing (frame 0), or -1; selects the file.
int32_t SittingAnimIndex(int32_t body, int32_t direction);

// A frame into the composite with its reference at (32, 80).
void DrawFrameIntoComposite(std::vector<uint16_t>& composite, const AnimationFrame& frame,
                            const std::array<uint16_t, 256>& palette, bool mirrored, uint32_t hueWord);

// For a mobile that IsSittingOnChair just accepted.
void ComputeSittingBounds(Mobile& mobile);
void DrawSittingMobile(Painter& painter, Mobile& mobile, const Rect& clip);
// The composite pixel of the sitting mobile under world pixel (x, y); 0 for none.
uint16_t SittingHitTest(const Mobile& mobile, int32_t x, int32_t y);
