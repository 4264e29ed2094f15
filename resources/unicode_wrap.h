#pragma once

#include "resources/unicode_text_state.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A text cut into lines at the state's font's wrap points: each line's first character and length,
// and whether the character right after it (a blank or a line end) is dropped.
struct WrappedLine {
    int32_t start = 0;
    int32_t length = 0;
    bool dropsNext = false;
};

// Never fewer than one line; no line holds more than UnicodeMaxLineLength characters.
std::vector<WrappedLine> WrapUnicodeText(const UnicodeTextState& state, std::u16string_view text,
                                         int32_t wrapWidth);

// The first line's last index, or -2 (see FindUnicodeWrapPoint).
int32_t FindUnicodeWrapPointIn(const UnicodeTextState& state, std::u16string_view text, int32_t width);

// A NUL-terminated text as a view; null gives the empty view.
std::u16string_view UnicodeTextView(const char16_t* text);
