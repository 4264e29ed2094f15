/*
 * Turns a preferences colour text into a number, choosing the notation by its first character and
 * packing both RGB notations through one helper.
 */
#include "settings/colour_text.h"

#include <cstdlib>

namespace {

int32_t HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 0;
}

// Each channel keeps its top five bits: 0xFF8000 becomes 31 << 10 | 16 << 5 | 0 = 32256.
int32_t PackRgb555(uint32_t rgb) {
    const uint32_t red = (rgb >> 16) & 0xFF;
    const uint32_t green = (rgb >> 8) & 0xFF;
    const uint32_t blue = rgb & 0xFF;
    return static_cast<int32_t>((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
}

} // namespace

int32_t ParseColourText(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    if (text[0] == '#') {
        uint32_t rgb = 0;
        // A short text stops at its end; the missing digits count as 0.
        bool ended = false;
        for (int i = 1; i <= 6; ++i) {
            // Once set, the flag short-circuits the test, so nothing past the terminator is read;
            // "#F" gives 0xF00000.
            ended = ended || text[i] == 0;
            rgb = rgb << 4 | static_cast<uint32_t>(ended ? 0 : HexDigitValue(text[i]));
        }
        return PackRgb555(rgb);
    }
    if (text[0] == '-') {
        return static_cast<int32_t>(std::strtol(text, nullptr, 10));
    }
    return PackRgb555(static_cast<uint32_t>(std::strtoul(text, nullptr, 10)));
}
