/*
 * Draws Unicode text pixel by pixel into a Painter or a raw 16-bit buffer. The buffer functions
 * wrap the buffer in a clipped Painter, the Painter functions without a state supply the shared
 * text state, and those with a state do the work. Single lines go to DrawLine, wrapped text is
 * split by DrawWrapped and sent there line by line, and DrawLine has DrawGlyph paint each
 * character. Fonts and styles come from the state, while the pixel layout, 555 or 565, comes from
 * the global options and must match the colours passed in.
 */
#include "resources/text_drawing.h"

#include "gfx/pixel_layout.h"
#include "resources/hue_table.h"
#include "resources/unicode_font.h"
#include "resources/unicode_wrap.h"
#include "settings/option_values.h"

#include <algorithm>
#include <string>

namespace {

// The place in the hue table of the colour that switches off the reading of colour codes in
// DrawLine.
constexpr size_t ReferenceHueEntry = 53;
constexpr size_t ReferenceHueColour = 30;

// A copy of the painter, so that every pixel is reached without going through a reference.
struct Canvas {
    const Painter painter;

    void Set(int64_t x, int64_t y, uint16_t colour) const {
        // Pixels for which PixelAt gives null are skipped, so the drawing code makes no bounds
        // test of its own. The coordinates are 64-bit, so long lines cannot overflow the pen
        // position.
        if (uint16_t* pixel = painter.PixelAt(x, y)) {
            *pixel = colour;
        }
    }
    void Underline(int64_t from, int64_t to, int64_t y, uint16_t colour) const {
        // The end is exclusive, so the underlines of neighbouring characters meet without
        // overlapping.
        for (int64_t x = from; x < to; ++x) {
            Set(x, y, colour);
        }
    }
};

bool Use565() {
    return TheOptionValues().use565;
}

uint16_t InLayout(uint16_t colour555, uint16_t colour565) {
    return Use565() ? colour565 : colour555;
}

// Halves all three channels in one shift; the mask removes the bit that drops from each channel
// into the next. In 565, white 0xFFFF shifts to 0x7FFF and is masked to 0x7BEF, which is 15, 31,
// 15.
uint16_t HalfIntensity(uint16_t colour) {
    return static_cast<uint16_t>((colour >> 1) & (Use565() ? 0x7BEF : HalfWhite));
}

// The colour a "^" code letter selects; 0 for a letter that is no code.
uint16_t CodeColour(char16_t letter) {
    // Each pair gives the same colour in 555 and in 565. As 0 means "no code", no letter can
    // select black.
    switch (letter) {
    case u'F':
        return InLayout(0x319B, 0x633B);
    case u'L':
        return InLayout(0x7FE0, 0xFFE0);
    case u'M':
        return InLayout(0x7C00, 0xF800);
    case u'R':
        return InLayout(0x4A52, 0x94B2);
    default:
        return 0;
    }
}

// The table stores 555 colours, and DrawLine compares this one with text colours in the current
// layout, hence the conversion.
uint16_t ReferenceColour() {
    const uint16_t stored = HueTable()[ReferenceHueEntry].colours[ReferenceHueColour];
    return Use565() ? Convert555To565(stored) : stored;
}

void DrawGlyph(const Canvas& canvas, const UnicodeTextState& state, char16_t character, int64_t pen,
               int32_t y, uint16_t colour) {
    int32_t xOffset = 0, yOffset = 0, width = 0, height = 0;
    // DrawLine has already checked that the font has this glyph.
    const uint8_t* bits = GetUnicodeGlyph(state, character, &xOffset, &yOffset, &width, &height);
    const bool italic = IsTextStyleItalic(state);
    const bool bold = IsTextStyleBold(state);
    const bool softEdge = state.softEdge;
    // Glyphs have one bit per pixel, with each row padded to whole bytes: a width of 11 takes 2
    // bytes.
    const int32_t rowBytes = (width + 7) / 8;
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* rowBits = bits + static_cast<size_t>(row) * static_cast<size_t>(rowBytes);
        // Italic moves a row one pixel to the right for every two rows above the bottom. At height
        // 10 the top row moves by 4 and the last two by 0.
        const int32_t lean = italic ? (height - row - 1) / 2 : 0;
        const int64_t rowY = static_cast<int64_t>(y) + yOffset + row;
        bool firstInk = true;
        for (int32_t column = 0; column < width; ++column) {
            // The highest bit is the leftmost pixel; column 10 is mask 0x20 in the second byte.
            if ((rowBits[column / 8] & (0x80 >> (column % 8))) == 0) {
                continue;
            }
            // The soft edge halves only the first inked pixel of each row.
            const uint16_t ink = softEdge && firstInk ? HalfIntensity(colour) : colour;
            firstInk = false;
            const int64_t x = pen + xOffset + column + lean;
            canvas.Set(x, rowY, ink);
            // Bold repeats each pixel one to the right. As columns run from left to right, the
            // next inked column paints over that copy, so the half-intensity copy of a soft edge
            // remains only where the next column is blank.
            if (bold) {
                canvas.Set(x + 1, rowY, ink);
            }
        }
    }
}

// One line; with colour codes the "^" sequences change the colour, else the characters first to
// last take the second colour.
void DrawLine(const Canvas& canvas, const UnicodeTextState& state, std::u16string_view text, int32_t x,
              int32_t y, uint16_t colour, bool colourCodes, uint16_t secondColour, int32_t first,
              int32_t last) {
    const bool underlined = IsTextStyleUnderlined(state);
    // The hue table is read only when codes are on, since nothing else uses the reference colour.
    const uint16_t reference = colourCodes ? ReferenceColour() : 0;
    uint16_t current = colour;
    int64_t pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t character = text[i];
        const auto index = static_cast<int32_t>(i);
        // Both ends of the span are included, so -1 for both matches no character. Spaces, and
        // characters without a glyph, count in the index too.
        const uint16_t ink = !colourCodes && index >= first && index <= last ? secondColour : current;
        // A space has no glyph to draw, but its whole width is underlined so that the line runs on
        // between words.
        if (character == u' ') {
            const int64_t next = pen + state.spaceWidth;
            if (underlined) {
                canvas.Underline(pen, next, static_cast<int64_t>(y) + UnicodeUnderlineRow, ink);
            }
            pen = next;
            continue;
        }
        if (colourCodes && character == u'^') {
            // A "^" at the very end gets a zero, which matches no code.
            const char16_t letter = i + 1 < text.size() ? text[i + 1] : u'\0';
            // In "^Fab^n", F changes the colour for "ab" and n brings back the starting colour. If
            // the text starts in the reference colour, this block is skipped and the "^" is drawn
            // as an ordinary character.
            if (current != reference) {
                if (letter == u'n') {
                    current = colour;
                    ++i;
                    continue;
                }
                if (const uint16_t code = CodeColour(letter); code != 0) {
                    current = code;
                }
            }
            // While a code colour is active, "^" and the letter after it are both swallowed, even
            // if that letter is no code. In the starting colour an unknown letter leaves the "^"
            // to be drawn.
            if (current != colour) {
                ++i;
                continue;
            }
        }
        // A character without a glyph is left out and does not move the pen.
        if (!UnicodeFontHasGlyph(state, character)) {
            continue;
        }
        DrawGlyph(canvas, state, character, pen, y, colourCodes ? current : ink);
        // The pen moves by the character's width, not by the glyph's, and the underline covers
        // that same distance.
        const int64_t next = pen + UnicodeCharWidth(state, character);
        if (underlined) {
            canvas.Underline(pen, next, static_cast<int64_t>(y) + UnicodeUnderlineRow,
                             colourCodes ? current : ink);
        }
        pen = next;
    }
}

int32_t LineWidth(const UnicodeTextState& state, std::u16string_view line) {
    // The measuring function takes a pointer without a length, and a line in the middle of the
    // text has no terminator of its own, so it is copied.
    const std::u16string text(line);
    int32_t width = 0;
    MeasureUnicodeText(state, text.c_str(), &width, nullptr, nullptr);
    return width;
}

// first and last count over the whole text; -1 for both marks none.
void DrawWrapped(const Painter& painter, const UnicodeTextState& state, int32_t wrapWidth,
                 const char16_t* text, int32_t x, int32_t y, uint16_t colour, bool centre, bool colourCodes,
                 uint16_t secondColour, int32_t first, int32_t last) {
    const std::u16string_view view = UnicodeTextView(text);
    const Canvas canvas{painter};
    int32_t lineY = y;
    // DrawLine starts each line in the base colour, so a colour code lasts only to the end of its
    // wrapped line.
    for (const WrappedLine& line : WrapUnicodeText(state, view, wrapWidth)) {
        const std::u16string_view lineText =
            view.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
        const int32_t lineX = centre ? x + (wrapWidth - LineWidth(state, lineText)) / 2 : x;
        // The span is shifted to count from the start of the line. For 12 to 20, a line starting
        // at 10 gets 2 to 10, and one starting at 25 gets -13 to -5, which matches nothing.
        DrawLine(canvas, state, lineText, lineX, lineY, colour, colourCodes, secondColour, first - line.start,
                 last - line.start);
        lineY += UnicodeLineHeight;
    }
}

// The caller keeps the clip inside the buffer, so the rows down to its bottom exist.
Painter BufferPainter(uint16_t* buffer, int32_t bufferWidth, const ClipRect& clip) {
    // The buffer functions receive no height, so the clip's bottom stands in for it, with a
    // negative one taken as 0.
    Painter painter({buffer, bufferWidth, std::max(clip.bottom, 0), bufferWidth});
    painter.SetClip(clip);
    return painter;
}

} // namespace

void DrawUnicodeText(Painter& painter, const char16_t* text, int32_t x, int32_t y, uint16_t colour) {
    DrawUnicodeText(painter, TheUnicodeTextState(), text, x, y, colour);
}

void DrawUnicodeText(Painter& painter, const UnicodeTextState& state, const char16_t* text, int32_t x,
                     int32_t y, uint16_t colour) {
    // Whether "^" codes are read is up to the state; no characters are shaded.
    DrawLine({painter}, state, UnicodeTextView(text), x, y, colour, state.colourCodes, 0, -1, -1);
}

void DrawUnicodeTextShaded(Painter& painter, const char16_t* text, int32_t x, int32_t y, uint16_t colour,
                           uint16_t secondColour, int32_t first, int32_t last) {
    DrawUnicodeTextShaded(painter, TheUnicodeTextState(), text, x, y, colour, secondColour, first, last);
}

void DrawUnicodeTextShaded(Painter& painter, const UnicodeTextState& state, const char16_t* text, int32_t x,
                           int32_t y, uint16_t colour, uint16_t secondColour, int32_t first, int32_t last) {
    // Colour codes are off whatever the state says, so every "^" is treated as text.
    DrawLine({painter}, state, UnicodeTextView(text), x, y, colour, false, secondColour, first, last);
}

void DrawUnicodeTextWrappedStyled(Painter& painter, int32_t wrapWidth, const char16_t* text, int32_t x,
                                  int32_t y, uint16_t colour, bool centre) {
    DrawUnicodeTextWrappedStyled(painter, TheUnicodeTextState(), wrapWidth, text, x, y, colour, centre);
}

void DrawUnicodeTextWrappedStyled(Painter& painter, const UnicodeTextState& state, int32_t wrapWidth,
                                  const char16_t* text, int32_t x, int32_t y, uint16_t colour, bool centre) {
    DrawWrapped(painter, state, wrapWidth, text, x, y, colour, centre, state.colourCodes, 0, -1, -1);
}

void DrawUnicodeTextWrappedShaded(Painter& painter, int32_t wrapWidth, const char16_t* text, int32_t x,
                                  int32_t y, uint16_t colour, uint16_t secondColour, int32_t first,
                                  int32_t last) {
    DrawUnicodeTextWrappedShaded(painter, TheUnicodeTextState(), wrapWidth, text, x, y, colour, secondColour,
                                 first, last);
}

void DrawUnicodeTextWrappedShaded(Painter& painter, const UnicodeTextState& state, int32_t wrapWidth,
                                  const char16_t* text, int32_t x, int32_t y, uint16_t colour,
                                  uint16_t secondColour, int32_t first, int32_t last) {
    // Shaded text is always aligned to the left, and its span counts over the whole text rather
    // than per line.
    DrawWrapped(painter, state, wrapWidth, text, x, y, colour, false, false, secondColour, first, last);
}

void DrawUnicodeTextEllipsis(Painter& painter, const char16_t* text, int32_t x, int32_t y, uint16_t colour) {
    DrawUnicodeTextEllipsis(painter, TheUnicodeTextState(), text, x, y, colour);
}

void DrawUnicodeTextEllipsis(Painter& painter, const UnicodeTextState& state, const char16_t* text, int32_t x,
                             int32_t y, uint16_t colour) {
    const std::u16string_view view = UnicodeTextView(text);
    // The room ends at the right edge of the clip, not of the surface.
    const int32_t room = painter.Clip().right - x;
    if (UnicodeTextWidth(state, text) <= room) {
        DrawUnicodeText(painter, state, text, x, y, colour);
        return;
    }
    const std::u16string dots = u"...";
    // The dots are paid for first: with 100 pixels of room and dots 12 wide, the text itself has
    // to fit into 88.
    const int32_t fitting = FindUnicodeTextFit(state, text, room - UnicodeTextWidth(state, dots.c_str()));
    // The cut counts "^" codes as characters like any other. A copy is needed because the dots are
    // added behind it.
    std::u16string shown(view.substr(0, static_cast<size_t>(fitting)));
    shown += dots;
    DrawUnicodeText(painter, state, shown.c_str(), x, y, colour);
}

// A null buffer draws nothing, here and in the buffer functions below. Otherwise the buffer must
// have bufferWidth pixels for each row down to the clip's bottom.
void DrawUnicodeText(uint16_t* buffer, int32_t bufferWidth, const char16_t* text, int32_t x, int32_t y,
                     uint16_t colour, const ClipRect& clip) {
    if (buffer == nullptr) {
        return;
    }
    Painter painter = BufferPainter(buffer, bufferWidth, clip);
    DrawUnicodeText(painter, text, x, y, colour);
}

void DrawUnicodeTextShaded(uint16_t* buffer, int32_t bufferWidth, const char16_t* text, int32_t x, int32_t y,
                           uint16_t colour, const ClipRect& clip, uint16_t secondColour, int32_t first,
                           int32_t last) {
    if (buffer == nullptr) {
        return;
    }
    Painter painter = BufferPainter(buffer, bufferWidth, clip);
    DrawUnicodeTextShaded(painter, text, x, y, colour, secondColour, first, last);
}

// Here wrapWidth comes before bufferWidth. Both are plain integers, so the compiler will not
// notice a swap.
void DrawUnicodeTextWrappedStyled(uint16_t* buffer, int32_t wrapWidth, int32_t bufferWidth,
                                  const char16_t* text, int32_t x, int32_t y, uint16_t colour,
                                  const ClipRect& clip, bool centre) {
    if (buffer == nullptr) {
        return;
    }
    Painter painter = BufferPainter(buffer, bufferWidth, clip);
    DrawUnicodeTextWrappedStyled(painter, wrapWidth, text, x, y, colour, centre);
}

// The order of the two widths is the same as in the styled function above.
void DrawUnicodeTextWrappedShaded(uint16_t* buffer, int32_t wrapWidth, int32_t bufferWidth,
                                  const char16_t* text, int32_t x, int32_t y, uint16_t colour,
                                  const ClipRect& clip, uint16_t secondColour, int32_t first, int32_t last) {
    if (buffer == nullptr) {
        return;
    }
    Painter painter = BufferPainter(buffer, bufferWidth, clip);
    DrawUnicodeTextWrappedShaded(painter, wrapWidth, text, x, y, colour, secondColour, first, last);
}

void DrawUnicodeTextEllipsis(uint16_t* buffer, int32_t bufferWidth, const char16_t* text, int32_t x,
                             int32_t y, uint16_t colour, const ClipRect& clip) {
    if (buffer == nullptr) {
        return;
    }
    // The clip does double duty here: it limits the drawing and also decides where the text is
    // shortened.
    Painter painter = BufferPainter(buffer, bufferWidth, clip);
    DrawUnicodeTextEllipsis(painter, text, x, y, colour);
}
