#pragma once

#include "gfx/geometry.h"
#include "resources/image16.h"

#include <cstdint>

// The colour of the ring drawn around text glyphs: it marks no glyph itself.
inline constexpr uint16_t GlyphOutlineColour = 1;

// A rectangle of the picture holding every non-zero pixel, a little wider than they need; empty
// when the picture has none.
Rect InkArea(const Image16& picture);
// A one-pixel ring of the outline colour on every empty pixel beside a glyph pixel (one neither empty
// nor of the outline colour), the glyph pixels lying in the ink area of the picture.
void OutlineGlyphs(Image16& picture, const Rect& ink);
