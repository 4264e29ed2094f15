#pragma once

#include "gfx/bitmap16_view.h"
#include "gfx/painter.h"
#include "gfx/rle_drawing.h"
#include "gfx/span_painters.h"

#include <cstdint>

// Interface art: run-length pictures of "gumpart.mul" found through "gumpidx.mul", drawn through a
// painter: at its drawing coordinates, cut to its clip, with a span routine on its state.

inline constexpr int32_t MaxGumpArtWidth = 1024;

// Whether the piece exists, for a window that only asks which of several pieces to show.
bool GumpArtExists(int32_t id);
// Whether the piece exists; its size from the index entry (0 x 0 when it does not exist). Asking for
// the size of a piece, as drawing it, counts as needing it: a missing one is reported.
bool GetGumpArtSize(int32_t id, int32_t* width, int32_t* height);

void DrawGumpArt(Painter& painter, SpanRoutine routine, int32_t id, int32_t x, int32_t y);
// turn 0 to 3: none, a quarter turn to the left, a half turn, a quarter turn to the right.
void DrawGumpArtRotated(Painter& painter, SpanRoutine routine, int32_t id, int32_t x, int32_t y,
                        int32_t turn);
// A plain block of pixels turned the same way (Painter::DrawBitmap draws it unturned).
void BlitPixelRowsRotated(Painter& painter, SpanRoutine routine, const ConstBitmap16View& source, int32_t x,
                          int32_t y, int32_t turn);

// The same into rows of bufferWidth u16 pixels, bufferHeight rows, with a span painter of the default
// painter state; nothing is ever written outside the buffer.
void DrawGumpArt(SpanPainter painter, int32_t id, int32_t x, int32_t y, uint16_t* buffer, int32_t bufferWidth,
                 int32_t bufferHeight);
void DrawGumpArtClipped(SpanPainter painter, int32_t id, const ClipRect& clip, int32_t x, int32_t y,
                        uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight);
void DrawGumpArtRotated(SpanPainter painter, int32_t id, const ClipRect& clip, int32_t x, int32_t y,
                        uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t turn);
// A plain block of sourceWidth x sourceHeight pixels copied through the painter the same three ways.
void BlitPixelRows(SpanPainter painter, const uint16_t* source, int32_t sourceWidth, int32_t sourceHeight,
                   int32_t x, int32_t y, uint16_t* buffer, int32_t bufferWidth, int32_t bufferHeight);
void BlitPixelRowsClipped(SpanPainter painter, const uint16_t* source, const ClipRect& clip,
                          int32_t sourceWidth, int32_t sourceHeight, int32_t x, int32_t y, uint16_t* buffer,
                          int32_t bufferWidth, int32_t bufferHeight);
void BlitPixelRowsRotated(SpanPainter painter, const uint16_t* source, const ClipRect& clip,
                          int32_t sourceWidth, int32_t sourceHeight, int32_t x, int32_t y, uint16_t* buffer,
                          int32_t bufferWidth, int32_t bufferHeight, int32_t turn);

// The colour at (x, y) of the piece (565 in 565 mode); 0 when transparent, outside or missing.
uint16_t GetGumpArtPixel(int32_t id, int32_t x, int32_t y);
