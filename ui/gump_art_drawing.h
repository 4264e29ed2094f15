#pragma once

#include "resources/image16.h"

#include <cstdint>

// Pictures of windows and controls painted once out of interface art: tiles, nine-piece frames,
// three-piece bars and the lightened band of a selected row. Everything is cut to the picture, and a
// piece that does not exist is skipped.

// The art repeated over the whole picture.
void TileArtOverSurface(int32_t art, Image16& picture);
// A nine-piece frame of arts base .. base + 8 filling the picture, with the decoration pairs of
// base + 11 .. base + 18 placed at random unless noDecorations is set.
void DrawFrameOverSurface(int32_t baseArt, Image16& picture, bool noDecorations);
// The same frame filling a rectangle of the picture.
void DrawNinePieceFrame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t baseArt,
                        Image16& picture, bool noDecorations);
// The art repeated over a rectangle of the picture; stippled leaves every other pixel alone.
void TileArtInRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t art, Image16& picture,
                   bool stippled);
// Left cap, tiled middle and right cap across the picture's width.
void DrawBarOverSurface(int32_t baseArt, Image16& picture);
// Lightens the band of a selected row: the caps' opaque pixels and the whole middle.
void HighlightBar(int32_t x, int32_t y, int32_t width, int32_t baseArt, Image16& picture);
// Copies rows of pixels (strides in pixels), leaving the destination under a source 0.
void CopyOpaqueRows(int32_t rows, int32_t width, uint16_t* destination, const uint16_t* source,
                    int32_t destinationStride, int32_t sourceStride);

// The nine arts of an explicit frame, corners and edges in reading order.
struct ResizePicArts {
    int32_t topLeft = 0, top = 0, topRight = 0;
    int32_t left = 0, centre = 0, right = 0;
    int32_t bottomLeft = 0, bottom = 0, bottomRight = 0;
};
// A nine-piece frame of explicit arts at (x, y), width x height, into the picture. hue and greyHue
// are hue numbers (0 none); a grey hue colours only grey pixels. transparent keeps the picture under
// the art's transparent pixels.
void DrawResizePicInto(Image16& picture, int32_t x, int32_t y, int32_t width, int32_t height,
                       const ResizePicArts& arts, bool transparent, int32_t hue, int32_t greyHue);

// The lightening of HighlightBar on one pixel.
constexpr uint16_t LightenPixel(uint16_t pixel) {
    return static_cast<uint16_t>(((pixel >> 1) & (0x7BDE >> 1)) + 0x3DEF);
}
