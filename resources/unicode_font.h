#pragma once

#include "resources/unicode_text_state.h"

#include <cstdint>
#include <span>

// The three Unicode bitmap fonts ("unifont.mul", "unifont1.mul", "unifont2.mul"), measured with a
// text state (font, style word, space width, soft edge, colour codes). Each call taking a
// UnicodeTextState reads only that state; its twin without one reads the default state.
// Texts are NUL-terminated UTF-16; a null text counts as empty. Main thread only.

inline constexpr int32_t UnicodeFontCount = 3;
inline constexpr int32_t UnicodeLineHeight = 18;
inline constexpr int32_t UnicodeUnderlineRow = 14;
// Longest wrapped line, in characters.
inline constexpr int32_t UnicodeMaxLineLength = 199;

// TextStyle bits.
inline constexpr uint32_t TextStyleSmall = 0x02;
inline constexpr uint32_t TextStyleBig = 0x04;
inline constexpr uint32_t TextStyleItalic = 0x08;
inline constexpr uint32_t TextStyleBold = 0x10;
inline constexpr uint32_t TextStyleUnderline = 0x20;
inline constexpr uint32_t TextStyleHeading1 = 0x100;
inline constexpr uint32_t TextStyleRight = 0x4000;
inline constexpr uint32_t TextStyleCentre = 0x8000;

// One glyph of a font file's bytes: its bitmap lies whole inside the bytes.
struct UnicodeGlyph {
    const uint8_t* bits = nullptr;
    int32_t xOffset = 0, yOffset = 0, width = 0, height = 0;
};
// False when the font has no glyph for the character or the glyph does not lie inside the bytes.
bool ReadUnicodeGlyph(std::span<const uint8_t> font, char16_t character, UnicodeGlyph& glyph);

void LoadUnicodeFonts();
bool AreUnicodeFontsLoaded();
int32_t GetUnicodeFont();
// An index whose font is not loaded selects font 0.
void SetUnicodeFont(int32_t index);
void SelectUnicodeFont(UnicodeTextState& state, int32_t index);
// A state as at start with the font selected.
UnicodeTextState UnicodeTextInFont(int32_t index);

int32_t GetUnicodeSpaceWidth();
// A width of 0 or less, or above 20, is warned about and stored all the same.
void SetUnicodeSpaceWidth(int32_t width);
bool GetUnicodeSoftEdge();
void SetUnicodeSoftEdge(bool on);
// The "^" colour codes of drawn text.
bool GetUnicodeColourCodes();
void SetUnicodeColourCodes(bool on);

// One saved level: a second push overwrites the saved font and style.
void PushTextStyle(uint32_t style);
void PushTextStyle(UnicodeTextState& state, uint32_t style);
void PopTextStyle();
void PopTextStyle(UnicodeTextState& state);
uint32_t GetTextStyle();
bool IsTextStyleRightAligned();
bool IsTextStyleCentred();
bool IsTextStyleItalic();
bool IsTextStyleItalic(const UnicodeTextState& state);
bool IsTextStyleBold();
bool IsTextStyleBold(const UnicodeTextState& state);
bool IsTextStyleUnderlined();
bool IsTextStyleUnderlined(const UnicodeTextState& state);

// The glyph's bitmap (rows of (width + 7) / 8 bytes, leftmost pixel in the top bit) or null. For U+0020
// null with width = the space width; for a character without glyph, null and all 0.
const uint8_t* GetUnicodeGlyph(char16_t character, int32_t* xOffset, int32_t* yOffset, int32_t* width,
                               int32_t* height);
const uint8_t* GetUnicodeGlyph(const UnicodeTextState& state, char16_t character, int32_t* xOffset,
                               int32_t* yOffset, int32_t* width, int32_t* height);
bool UnicodeFontHasGlyph(char16_t character);
bool UnicodeFontHasGlyph(const UnicodeTextState& state, char16_t character);
int32_t UnicodeCharWidth(char16_t character);
int32_t UnicodeCharWidth(const UnicodeTextState& state, char16_t character);
int32_t UnicodeTextWidth(const char16_t* text);
int32_t UnicodeTextWidth(const UnicodeTextState& state, const char16_t* text);
int32_t UnicodeTextWidthN(int32_t count, const char16_t* text);
int32_t UnicodeTextWidthN(const UnicodeTextState& state, int32_t count, const char16_t* text);

void MeasureUnicodeText(const char16_t* text, int32_t* width, int32_t* height, int32_t* third);
void MeasureUnicodeText(const UnicodeTextState& state, const char16_t* text, int32_t* width, int32_t* height,
                        int32_t* third);
void MeasureUnicodeTextWrapped(const char16_t* text, int32_t wrapWidth, int32_t* width, int32_t* height,
                               int32_t* third);
void MeasureUnicodeTextWrapped(const UnicodeTextState& state, const char16_t* text, int32_t wrapWidth,
                               int32_t* width, int32_t* height, int32_t* third);
// The index of the last character of the first line, or -2 when the whole text fits (or its first
// character alone does not).
int32_t FindUnicodeWrapPoint(const char16_t* text, int32_t width);
int32_t FindUnicodeWrapPoint(const UnicodeTextState& state, const char16_t* text, int32_t width);
int32_t FindUnicodeTextFit(const char16_t* text, int32_t width);
int32_t FindUnicodeTextFit(const UnicodeTextState& state, const char16_t* text, int32_t width);
void GetUnicodeWrappedCharPos(int32_t n, const char16_t* text, int32_t wrapWidth, int32_t* x, int32_t* y);
void GetUnicodeWrappedCharPos(const UnicodeTextState& state, int32_t n, const char16_t* text,
                              int32_t wrapWidth, int32_t* x, int32_t* y);
int32_t FitUnicodeTextInBox(const char16_t* text, int32_t wrapWidth, int32_t boxWidth, int32_t boxHeight);
int32_t FitUnicodeTextInBox(const UnicodeTextState& state, const char16_t* text, int32_t wrapWidth,
                            int32_t boxWidth, int32_t boxHeight);

// Forgets the mapped fonts and puts the default state back as at start (tests).
void ResetUnicodeFonts();
