#pragma once

#include "gfx/painter.h"
#include "gfx/rle_drawing.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// One glyph of "fonts.mul": width x height RGB555 pixels, row by row; 0 is transparent.
struct AsciiGlyph {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint16_t> pixels;
};

// The picture fonts of "fonts.mul": 25 slots of 224 glyphs for the codes 32 to 255, hued when drawn.
// A font index outside 0 to 24, or an empty slot, is a missing font. Text is drawn through a painter,
// at its drawing coordinates and cut to its clip, or into a buffer of rows of bufferWidth pixels with
// a clip rectangle (right and bottom exclusive) inside the buffer. Main thread only.
class AsciiFont {
  public:
    static constexpr int32_t SlotCount = 25;
    static constexpr int32_t GlyphCount = 224;
    static constexpr int32_t FirstCode = 32;
    // Wrapped, ellipsis and narrowed texts are cut to this many characters.
    static constexpr size_t MaxTextLength = 255;

    AsciiFont() = default;
    void FreeGlyphs();

    // When set, a hue colours only the grey glyph pixels.
    int32_t partialHue = 0;
    std::array<AsciiGlyph, GlyphCount> glyphs;
    // How far each glyph's bottom row lies below the pen's y.
    std::array<int32_t, GlyphCount> verticalOffsets{};

    // Reads 224 glyphs at position, moving past them; null when the bytes end inside a glyph.
    static std::unique_ptr<AsciiFont> ReadGlyphs(std::span<const uint8_t> bytes, size_t& position);
    // The slots of a whole "fonts.mul", in order; the slots after a cut-off one stay empty.
    static std::array<std::unique_ptr<AsciiFont>, SlotCount> ReadFontsFile(std::span<const uint8_t> bytes);

    // Clears the slots and reads "fonts.mul" (its absence is fatal); FreeAll empties every slot.
    static void LoadAll();
    static void FreeAll();
    static void ReplaceSlot(int32_t font, std::unique_ptr<AsciiFont> replacement);

    static bool IsLoaded(int32_t font);
    static bool HasGlyph(int32_t font, int32_t code);
    static int32_t CharWidth(int32_t font, int32_t code);
    static int32_t TextWidth(int32_t font, int32_t count, const char* text);
    static int32_t MeasureText(int32_t font, const char* text, int32_t* width, int32_t* height,
                               int32_t* baseline);
    static int32_t FindLineBreak(int32_t font, const char* text, int32_t width);
    static int32_t CountFittingChars(int32_t font, const char* text, int32_t width);
    static int32_t MeasureTextWrapped(int32_t font, const char* text, int32_t width, int32_t* outWidth,
                                      int32_t* outHeight, int32_t* baseline, int32_t indent);
    static void GetWrappedCharPos(int32_t font, int32_t n, const char* text, int32_t width, int32_t* x,
                                  int32_t* y);
    static int32_t FitTextInBox(int32_t font, const char* text, int32_t width, int32_t boxWidth,
                                int32_t boxHeight);

    static int32_t DrawGlyph(Painter& painter, int32_t font, int32_t x, int32_t y, int32_t hue, int32_t code);
    static void DrawText(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue, const char* text);
    static void DrawTextWrapped(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue,
                                const char* text, int32_t width, int32_t lineHeight, bool centre);
    static void DrawTextEllipsis(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue,
                                 const char* text);
    static void DrawUnicodeAsAscii(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue,
                                   const char16_t* text);

    static int32_t DrawGlyph(int32_t font, int32_t x, int32_t y, int32_t hue, int32_t code, uint16_t* buffer,
                             int32_t bufferWidth, const ClipRect& clip);
    static void DrawText(int32_t x, int32_t y, int32_t font, int32_t hue, const char* text, uint16_t* buffer,
                         int32_t bufferWidth, const ClipRect& clip);
    static void DrawTextWrapped(int32_t x, int32_t y, int32_t font, int32_t hue, const char* text,
                                int32_t width, uint16_t* buffer, int32_t bufferWidth, const ClipRect& clip,
                                int32_t lineHeight, bool centre);
    static void DrawTextEllipsis(int32_t x, int32_t y, int32_t font, int32_t hue, const char* text,
                                 uint16_t* buffer, int32_t bufferWidth, const ClipRect& clip);
    static void DrawUnicodeAsAscii(int32_t x, int32_t y, int32_t font, int32_t hue, const char16_t* text,
                                   uint16_t* buffer, int32_t bufferWidth, const ClipRect& clip);

    // The loaded font of a slot that text is measured or drawn in, or null, which is reported as a
    // missing font (IsLoaded only asks).
    static const AsciiFont* Slot(int32_t font);
};
