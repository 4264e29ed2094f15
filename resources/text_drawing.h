#pragma once

#include "gfx/painter.h"
#include "gfx/rle_drawing.h"
#include "resources/unicode_text_state.h"

#include <cstdint>

// Drawing UTF-16 text with a Unicode text state's font and style through a painter, at its drawing
// coordinates and cut to its clip. colour is a pixel value. The calls without a state draw with the
// default one.

void DrawUnicodeText(Painter& painter, const char16_t* text, int32_t x, int32_t y, uint16_t colour);
void DrawUnicodeText(Painter& painter, const UnicodeTextState& state, const char16_t* text, int32_t x,
                     int32_t y, uint16_t colour);
// Characters first to last (counted from 0 over the whole text) in the second colour; -1 marks none.
void DrawUnicodeTextShaded(Painter& painter, const char16_t* text, int32_t x, int32_t y, uint16_t colour,
                           uint16_t secondColour, int32_t first, int32_t last);
void DrawUnicodeTextShaded(Painter& painter, const UnicodeTextState& state, const char16_t* text, int32_t x,
                           int32_t y, uint16_t colour, uint16_t secondColour, int32_t first, int32_t last);
void DrawUnicodeTextWrappedStyled(Painter& painter, int32_t wrapWidth, const char16_t* text, int32_t x,
                                  int32_t y, uint16_t colour, bool centre);
void DrawUnicodeTextWrappedStyled(Painter& painter, const UnicodeTextState& state, int32_t wrapWidth,
                                  const char16_t* text, int32_t x, int32_t y, uint16_t colour, bool centre);
void DrawUnicodeTextWrappedShaded(Painter& painter, int32_t wrapWidth, const char16_t* text, int32_t x,
                                  int32_t y, uint16_t colour, uint16_t secondColour, int32_t first,
                                  int32_t last);
void DrawUnicodeTextWrappedShaded(Painter& painter, const UnicodeTextState& state, int32_t wrapWidth,
                                  const char16_t* text, int32_t x, int32_t y, uint16_t colour,
                                  uint16_t secondColour, int32_t first, int32_t last);
// The text cut with "..." where it would pass the clip's right edge.
void DrawUnicodeTextEllipsis(Painter& painter, const char16_t* text, int32_t x, int32_t y, uint16_t colour);
void DrawUnicodeTextEllipsis(Painter& painter, const UnicodeTextState& state, const char16_t* text, int32_t x,
                             int32_t y, uint16_t colour);

// The same into u16 pixel rows of bufferWidth, cut to the clip rectangle (which the caller keeps inside
// the buffer).
void DrawUnicodeText(uint16_t* buffer, int32_t bufferWidth, const char16_t* text, int32_t x, int32_t y,
                     uint16_t colour, const ClipRect& clip);
void DrawUnicodeTextShaded(uint16_t* buffer, int32_t bufferWidth, const char16_t* text, int32_t x, int32_t y,
                           uint16_t colour, const ClipRect& clip, uint16_t secondColour, int32_t first,
                           int32_t last);
void DrawUnicodeTextWrappedStyled(uint16_t* buffer, int32_t wrapWidth, int32_t bufferWidth,
                                  const char16_t* text, int32_t x, int32_t y, uint16_t colour,
                                  const ClipRect& clip, bool centre);
void DrawUnicodeTextWrappedShaded(uint16_t* buffer, int32_t wrapWidth, int32_t bufferWidth,
                                  const char16_t* text, int32_t x, int32_t y, uint16_t colour,
                                  const ClipRect& clip, uint16_t secondColour, int32_t first, int32_t last);
void DrawUnicodeTextEllipsis(uint16_t* buffer, int32_t bufferWidth, const char16_t* text, int32_t x,
                             int32_t y, uint16_t colour, const ClipRect& clip);
