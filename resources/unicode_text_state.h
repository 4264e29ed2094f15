#pragma once

#include <cstdint>

inline constexpr int32_t DefaultUnicodeSpaceWidth = 8;

// What a Unicode text is measured and drawn with: the selected font, the style word (with its one
// saved level), the width of a space, the soft left edge of each glyph row and whether "^" colour
// codes are read. A pass that draws text holds its own value and hands it to the text calls; the
// windows share the default one through SetUnicodeFont, PushTextStyle and the rest.
struct UnicodeTextState {
    int32_t font = 0;
    int32_t spaceWidth = DefaultUnicodeSpaceWidth;
    bool softEdge = false;
    bool colourCodes = false;
    uint32_t style = 0;
    int32_t savedFont = 0;
    uint32_t savedStyle = 0;

    bool operator==(const UnicodeTextState&) const = default;
};

// The default state, back as at start after ResetProcessState().
UnicodeTextState& TheUnicodeTextState();
