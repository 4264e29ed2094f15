/*
 * Turns colour texts into RGB555 numbers, in two separate ways. One function looks the text up
 * among fixed names, ignoring case; the other reads "#RRGGBB" or a decimal number and knows no
 * names. Both return -1 for null and for text they do not recognise, so a caller can try one after
 * the other.
 */
#include "resources/html_colours.h"

#include "core/ascii_case.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

struct NamedColour {
    const char* name;
    int32_t colour;
};

// In the order they are tried: the first name the text begins with wins.
constexpr NamedColour NamedColours[] = {
    {"BLACK", 0x0001},      {"RED", 0x7C00},       {"LIME", 0x03E0},        {"BLUE", 0x001F},
    {"YELLOW", 0x7FE0},     {"MAGENTA", 0x7C1F},   {"FUCHSIA", 0x7C1F},     {"CYAN", 0x03FF},
    {"AQUA", 0x03FF},       {"WHITE", 0x7BDE},     {"DARKRED", 0x3C00},     {"MAROON", 0x3C00},
    {"GREEN", 0x01E0},      {"DARKGREEN", 0x0168}, {"DARKBLUE", 0x000F},    {"NAVY", 0x000F},
    {"DARKYELLOW", 0x3DE0}, {"OLIVE", 0x3DE0},     {"DARKMAGENTA", 0x3C0F}, {"PURPLE", 0x3C0F},
    {"DARKCYAN", 0x01EF},   {"TEAL", 0x01EF},      {"GRAY", 0x3DEF},        {"GREY", 0x3DEF},
};

// A character that is no hex digit counts as 0, so a malformed "#" text still gives a colour.
int32_t HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : 0;
}

} // namespace

int32_t HtmlColorNameToRgb555(const char* text) {
    if (text == nullptr) {
        return -1;
    }
    const std::string_view view(text);
    for (const NamedColour& named : NamedColours) {
        // Only the start of the text has to match: "redder" gives RED.
        if (StartsWithNoCase(view, named.name)) {
            return named.colour;
        }
    }
    return -1;
}

int32_t ParseHtmlColor(const char* text) {
    if (text == nullptr) {
        return -1;
    }
    if (text[0] == '#') {
        uint32_t rgb = 0;
        bool ended = false;
        for (int i = 1; i <= 6; ++i) {
            // Once the NUL is met, ended stays set and the text is not read again. Missing digits
            // count as 0 at the right end: "#FF" reads as 0xFF0000.
            ended = ended || text[i] == 0;
            rgb = rgb << 4 | static_cast<uint32_t>(ended ? 0 : HexDigit(text[i]));
        }
        // Keeps the top five bits of each 8-bit channel. "#FF8000" gives red 31, green 16 and blue
        // 0, which is 0x7E00.
        return static_cast<int32_t>(((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 |
                                    ((rgb >> 3) & 0x1F));
    }
    // The first character must be a digit, so a text that starts with a sign is refused.
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) {
        return -1;
    }
    int64_t value = 0;
    bool negative = false;
    for (const char* c = text; *c != 0; ++c) {
        if (*c == '-') {
            negative = !negative;
        } else if (*c == '+') {
            continue;
        } else if (std::isdigit(static_cast<unsigned char>(*c))) {
            // A long number stops growing at the largest i32 instead of overflowing.
            value = std::min<int64_t>(value * 10 + (*c - '0'), INT32_MAX);
        } else {
            // The first other character ends the number: "31x5" gives 31. The number is returned
            // as it stands, with no conversion to RGB555.
            break;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}
