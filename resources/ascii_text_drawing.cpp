/*
 * Draws 8-bit text and single glyphs through a painter; the raw buffer forms wrap the buffer in a
 * temporary painter and call the painter forms. The text methods first settle which characters are
 * shown and where a line starts, then hand the bytes to DrawBytes, which moves x on by the width
 * DrawGlyph returns. DrawGlyph places the glyph and passes its visible rows to PaintGlyphRow,
 * where hue, shading and the 565 conversion are applied. A width of 0 means the glyph was refused,
 * and by default that ends the text.
 */
#include "resources/ascii_font.h"

#include "core/message_box.h"
#include "gfx/painter.h"
#include "gfx/painter_hooks.h"
#include "gfx/pixel_layout.h"
#include "gfx/span_painters.h"
#include "resources/ascii_text.h"
#include "resources/hue_table.h"
#include "settings/option_values.h"

#include <algorithm>
#include <array>

namespace {

// Told once: a missing font would otherwise raise a box on every frame that draws with it.
void ReportMissingFont() {
    if (!MissingFontReported()) {
        // Set before the box opens, so a draw made while it is showing cannot raise a second one.
        MissingFontReported() = true;
        ShowMessageBox("Missing Font!", "Error", false);
    }
}

// Each 5-bit channel darkened by the glyph row's depth, never below 1.
uint16_t ShadePixel(uint16_t pixel, int32_t row) {
    // Rows 0 to 4 give depths 0, 1, 1, 2, 2. At row 5 the depth is 3, so a channel of 20 becomes
    // 17 and one of 2 becomes 1. The floor of 1 keeps a shaded pixel from turning into 0, which
    // the keyed copy would leave out as transparent.
    const int32_t depth = (row + 1) / 2;
    const auto channel = [depth](int32_t value) { return value > depth ? value - depth : 1; };
    return static_cast<uint16_t>(channel((pixel >> 10) & 0x1F) << 10 | channel((pixel >> 5) & 0x1F) << 5 |
                                 channel(pixel & 0x1F));
}

bool IsGrey(uint16_t pixel) {
    return ((pixel >> 10) & 0x1F) == ((pixel >> 5) & 0x1F) && ((pixel >> 5) & 0x1F) == (pixel & 0x1F);
}

// Hues count from 1 and table entries from 0, so hue 1 uses entry 0. A hue out of range, 0
// included, also gets entry 0, which keeps the index inside the table.
const HueEntry& RampOfHue(int32_t hue) {
    const bool valid = hue >= 1 && hue <= HueEntryCount;
    NoteHueEntryUse(hue - 1);
    return HueTable()[static_cast<size_t>(valid ? hue - 1 : 0)];
}

// Paints one row of width pixels. The row number only matters for shading; source and destination
// already point at the row's first pixel.
void PaintGlyphRow(SpanState& ink, const AsciiFont& font, const uint16_t* source, int32_t width, int32_t row,
                   int32_t hue, uint16_t* destination) {
    if (TheOptionValues().shadedFonts) {
        std::array<uint16_t, 256> shaded{};
        const HueEntry& ramp = RampOfHue(hue);
        for (int32_t i = 0; i < width; ++i) {
            if (source[i] == 0) {
                continue;
            }
            shaded[static_cast<size_t>(i)] = ShadePixel(source[i], row);
            // The grey test and the ramp index both use the shaded pixel, so deeper rows pick
            // lower ramp colours. The index is the top 5-bit channel, 0 to 31.
            if (hue != 0 && (font.partialHue == 0 || IsGrey(shaded[static_cast<size_t>(i)]))) {
                shaded[static_cast<size_t>(i)] = ramp.colours[(shaded[static_cast<size_t>(i)] >> 10) & 0x1F];
            }
        }
        Blit_CopyKeyed(ink, destination, shaded.data(), width);
    } else if (hue == 0) {
        Blit_CopyKeyed(ink, destination, source, width);
    } else if (font.partialHue != 0) {
        Blit_HueGreyKeyed565(ink, destination, source, width, hue - 1);
    } else {
        // The ramp is set on a copy, so the painter's own span state does not carry this hue into
        // later drawing.
        SpanState hued = ink;
        hued.hueRamp = HueRamp(hue - 1);
        Blit_HueKeyed(hued, destination, source, width);
    }
    // The row was painted as RGB555. Only columns with an opaque source pixel are converted,
    // because the others still hold the background, which this row did not write.
    if (TheOptionValues().use565) {
        for (int32_t i = 0; i < width; ++i) {
            if (source[i] != 0) {
                destination[i] = Convert555To565(destination[i]);
            }
        }
    }
}

// Draws the bytes in order; a glyph that draws nothing ends the text, or is passed over when
// skipEmpty is set.
void DrawBytes(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue, const char* text,
               bool skipEmpty) {
    for (const char* c = text; c != nullptr && *c != 0; ++c) {
        // The cast keeps codes 128 to 255 positive; as a signed char they would be negative and
        // refused as below FirstCode.
        const int32_t width = AsciiFont::DrawGlyph(painter, font, x, y, hue, static_cast<unsigned char>(*c));
        if (width == 0 && !skipEmpty) {
            return;
        }
        x += width;
    }
}

// The caller keeps the clip inside the buffer, so the rows down to its bottom exist. A clip without
// rows keeps a row of target, so that glyphs inside its columns still count as drawn.
Painter BufferPainter(uint16_t* buffer, int32_t bufferWidth, const ClipRect& clip) {
    Painter painter({buffer, bufferWidth, std::max(clip.bottom, 1), bufferWidth});
    painter.SetClip(clip);
    return painter;
}

} // namespace

int32_t AsciiFont::DrawGlyph(Painter& painter, int32_t font, int32_t x, int32_t y, int32_t hue,
                             int32_t code) {
    const AsciiFont* slot = Slot(font);
    const Rect& clip = painter.Clip();
    // Code 32 maps to glyph 0 and code 255 to glyph 223; other codes have no glyph.
    if (slot == nullptr || painter.Target().IsEmpty() || code < FirstCode || code >= FirstCode + GlyphCount) {
        return 0;
    }
    const auto index = static_cast<size_t>(code - FirstCode);
    const AsciiGlyph& glyph = slot->glyphs[index];
    const int32_t width = glyph.width;
    // A glyph is never cut at the sides: it is drawn only when all its columns lie inside the
    // clip. With right at 100 and a width of 8, x = 92 ends at column 99 and is drawn, while x =
    // 93 is refused. The 64-bit sum cannot overflow for a large x.
    if (width == 0 || x < clip.left || static_cast<int64_t>(x) + width - 1 >= clip.right) {
        return 0;
    }
    // Puts the bottom row at y plus the glyph's offset. With y = 50, an offset of 2 and a height
    // of 10, the rows run from 43 to 52.
    const int64_t top = static_cast<int64_t>(y) + slot->verticalOffsets[index] - glyph.height + 1;
    const ScopedPainterLayout layout(painter, PixelLayout::Rgb555);
    // Shading deepens with the rows actually drawn, so a glyph cut at the top starts light.
    int32_t drawnRow = 0;
    for (int32_t row = 0; row < glyph.height; ++row) {
        const int64_t destinationRow = top + row;
        if (destinationRow < clip.top || destinationRow >= clip.bottom) {
            continue;
        }
        PaintGlyphRow(painter.Span(), *slot,
                      glyph.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(width), width,
                      drawnRow++, hue, painter.PixelAt(x, destinationRow));
    }
    // The width is returned even when every row fell outside the clip, so a text partly above or
    // below it keeps advancing.
    return width;
}

void AsciiFont::DrawText(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue,
                         const char* text) {
    // Checked here as well as in DrawGlyph, because an empty or null text never reaches a glyph
    // and the missing font would go unreported.
    if (!IsLoaded(font)) {
        ReportMissingFont();
        return;
    }
    DrawBytes(painter, x, y, font, hue, text, false);
}

void AsciiFont::DrawTextWrapped(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue,
                                const char* text, int32_t width, int32_t lineHeight, bool centre) {
    if (!IsLoaded(font)) {
        ReportMissingFont();
        return;
    }
    const std::string copy = CutAsciiText(text);
    int32_t top = y;
    for (const AsciiLine& line : WrapAsciiText(font, copy, width, 0)) {
        // Copied so that the line ends in a null, where both MeasureText and DrawBytes stop.
        const std::string lineText =
            copy.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
        int32_t lineWidth = 0, measuredHeight = 0, baseline = 0;
        MeasureText(font, lineText.c_str(), &lineWidth, &measuredHeight, &baseline);
        const int32_t left = centre ? x + (width - lineWidth) / 2 : x;
        // DrawGlyph takes y as the baseline, so the measured baseline is added to the line's top.
        DrawBytes(painter, left, top + baseline, font, hue, lineText.c_str(), false);
        // A lineHeight of 0 spaces the lines by their own measured heights.
        top += lineHeight != 0 ? lineHeight : measuredHeight;
    }
}

void AsciiFont::DrawTextEllipsis(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue,
                                 const char* text) {
    if (!IsLoaded(font)) {
        ReportMissingFont();
        return;
    }
    std::string shown = CutAsciiText(text);
    const int64_t room = static_cast<int64_t>(painter.Clip().right) - x;
    if (TextWidth(font, static_cast<int32_t>(shown.size()), shown.c_str()) > room) {
        // With 100 pixels of room and dots 4 wide, characters are dropped until the text takes at
        // most 88. If even the dots do not fit, the text becomes empty and DrawGlyph refuses the
        // dots that would pass the clip's edge.
        const int32_t dots = 3 * CharWidth(font, '.');
        while (!shown.empty() &&
               TextWidth(font, static_cast<int32_t>(shown.size()), shown.c_str()) + dots > room) {
            shown.pop_back();
        }
        shown += "...";
    }
    // Passing over empty glyphs lets the dots appear even when an earlier character has no glyph.
    DrawBytes(painter, x, y, font, hue, shown.c_str(), true);
}

void AsciiFont::DrawUnicodeAsAscii(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue,
                                   const char16_t* text) {
    std::string narrowed;
    for (const char16_t* unit = text; unit != nullptr && *unit != 0 && narrowed.size() < MaxTextLength;
         ++unit) {
        // Only the low byte is kept, so U+0141 is drawn as code 0x41, the letter A.
        narrowed.push_back(static_cast<char>(*unit & 0xFF));
    }
    DrawText(painter, x, y, font, hue, narrowed.c_str());
}

int32_t AsciiFont::DrawGlyph(int32_t font, int32_t x, int32_t y, int32_t hue, int32_t code, uint16_t* buffer,
                             int32_t bufferWidth, const ClipRect& clip) {
    Painter painter = BufferPainter(buffer, bufferWidth, clip);
    return DrawGlyph(painter, font, x, y, hue, code);
}

void AsciiFont::DrawText(int32_t x, int32_t y, int32_t font, int32_t hue, const char* text, uint16_t* buffer,
                         int32_t bufferWidth, const ClipRect& clip) {
    Painter painter = BufferPainter(buffer, bufferWidth, clip);
    DrawText(painter, x, y, font, hue, text);
}

void AsciiFont::DrawTextWrapped(int32_t x, int32_t y, int32_t font, int32_t hue, const char* text,
                                int32_t width, uint16_t* buffer, int32_t bufferWidth, const ClipRect& clip,
                                int32_t lineHeight, bool centre) {
    Painter painter = BufferPainter(buffer, bufferWidth, clip);
    DrawTextWrapped(painter, x, y, font, hue, text, width, lineHeight, centre);
}

void AsciiFont::DrawTextEllipsis(int32_t x, int32_t y, int32_t font, int32_t hue, const char* text,
                                 uint16_t* buffer, int32_t bufferWidth, const ClipRect& clip) {
    Painter painter = BufferPainter(buffer, bufferWidth, clip);
    DrawTextEllipsis(painter, x, y, font, hue, text);
}

void AsciiFont::DrawUnicodeAsAscii(int32_t x, int32_t y, int32_t font, int32_t hue, const char16_t* text,
                                   uint16_t* buffer, int32_t bufferWidth, const ClipRect& clip) {
    Painter painter = BufferPainter(buffer, bufferWidth, clip);
    DrawUnicodeAsAscii(painter, x, y, font, hue, text);
}
