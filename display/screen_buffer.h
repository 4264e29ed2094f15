#pragma once

#include "gfx/bitmap16_view.h"
#include "gfx/pixel_layout.h"

#include <cstdint>
#include <vector>

// The 16-bit screen buffer of the game area's size into which the world view and the windows draw.
// Rows follow each other without gaps (the pitch is the width); it is read as a ring from the
// world view's start offset.
struct ScreenBufferState {
    std::vector<uint16_t> pixels;
    int32_t width = 0, height = 0;
    // 565 when the Use565 option was on as the buffer was made.
    PixelLayout layout = PixelLayout::Rgb555;

    bool Exists() const { return !pixels.empty(); }
    int32_t PixelCount() const { return width * height; }
    // The buffer as it lies in memory, before the ring start is applied.
    Bitmap16View View() { return {Exists() ? pixels.data() : nullptr, width, height, width, layout}; }
};
// The buffer for drawing: whoever takes it may write, so it is no longer known to be blank.
ScreenBufferState& ScreenBuffer();
// The buffer for reading its size, layout and pixels only.
const ScreenBufferState& ReadScreenBuffer();
// For a writer that took the buffer (or pointers into it) before a clear and drew after it.
void MarkScreenBufferDrawn();

// (Re)creates the buffer at the game area size, first raised to the view size; grows the
// compositor's save buffer when needed and asks for a full redraw.
void CreateScreenBuffer();
void FreeScreenBuffer();
// Every pixel to 0; nothing to do while the buffer has not been handed out for writing since the
// last clear.
void ClearWorldBuffer();
// The view's rectangle, read as a ring from the world view's start offset, to 0.
void ClearWorldBufferBand();

// The buffer pixel shown at the game area's top-left corner: the ring start moved back by the game
// area offset, inside 0 .. width x height - 1.
int32_t PresentStartOffset();

// Copies count ring pixels from source start on to the linear screen positions from destination
// start on, in rows of the screen width laid out destinationPitch pixels apart.
void CopyRows(uint16_t* destination, const uint16_t* source, int32_t screenWidth, int32_t destinationStart,
              int32_t sourceStart, int32_t destinationPitch, int32_t count);
