#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Helpers shared by the ASCII font's measuring and drawing.

// An 8-bit text cut into lines by AsciiFont::FindLineBreak: each line's first character and length,
// and whether the blank right after it is dropped.
struct AsciiLine {
    int32_t start = 0;
    int32_t length = 0;
    bool dropsNext = false;
};

// Continuation lines have indentWidth pixels less room. Never fewer than one line.
std::vector<AsciiLine> WrapAsciiText(int32_t font, const std::string& text, int32_t width,
                                     int32_t indentWidth);

// The text cut to AsciiFont::MaxTextLength characters; null gives the empty text.
std::string CutAsciiText(const char* text);

// Whether "Missing Font!" was shown since the fonts were loaded.
bool& MissingFontReported();
