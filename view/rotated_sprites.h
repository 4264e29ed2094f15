#pragma once

#include "gfx/geometry.h"
#include "gfx/painter.h"

#include <array>
#include <cstdint>

class RleImage;

// Sine and cosine of 256 steps to the full turn, in 16.16 fixed point truncated toward zero.
extern const std::array<int32_t, 256> AngleSine;
extern const std::array<int32_t, 256> AngleCosine;

// Static art turned by an angle (of which only the low 8 bits count) through the painter, cut to its clip.
// box is the area to cover in the picture's own coordinates (usually RotatedRectBounds of the
// picture), (x, y) the view position of the picture's (0, 0), clip in view pixels. Pixels of value 0
// are transparent.
void DrawRotated(const Painter& painter, const RleImage* picture, const Rect& box, int32_t x, int32_t y,
                 int32_t angle, const Rect& clip);
// Through the painter's blend table.
void DrawRotatedBlended(const Painter& painter, const RleImage* picture, const Rect& box, int32_t x,
                        int32_t y, int32_t angle, const Rect& clip);
// The source replaced by the hue's shade of its green channel, then blended; hue is a hue table entry.
void DrawRotatedHuedBlended(const Painter& painter, const RleImage* picture, const Rect& box, int32_t x,
                            int32_t y, int32_t angle, const Rect& clip, int32_t hue);
// The destination becomes the hue's shade of the source's brightness; no blending.
void DrawRotatedGreyHued(const Painter& painter, const RleImage* picture, const Rect& box, int32_t x,
                         int32_t y, int32_t angle, const Rect& clip, int32_t hue);

// Replaces the rectangle by the bounding box of its corners turned by the angle about its centre.
void RotatedRectBounds(int32_t angle, Rect& rect);
