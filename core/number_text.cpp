/*
 * Converts between UTF-16 text and 32-bit integers. Both parsers share one loop that differs only
 * in the base and the digits it accepts, while the formatter finds the highest digit's power first
 * and then writes from left to right, so it needs no reversing.
 */
#include "core/number_text.h"

#include <cstdint>

namespace {

// The digit's value, or -1 when the unit is no digit in that base.
int DigitValue(char16_t unit, bool hexadecimal) {
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (hexadecimal && unit >= u'a' && unit <= u'f') {
        return unit - u'a' + 10;
    }
    if (hexadecimal && unit >= u'A' && unit <= u'F') {
        return unit - u'A' + 10;
    }
    return -1;
}

int ParseSignedNumber(const char16_t* text, bool hexadecimal) {
    if (text == nullptr) {
        return 0;
    }
    // Unsigned arithmetic so that an over-long number wraps instead of overflowing.
    const uint32_t base = hexadecimal ? 16 : 10;
    bool negative = false;
    uint32_t value = 0;
    for (; *text != 0; ++text) {
        // Signs count anywhere before the end of the number: "--5" gives 5 and "5-3" gives -53.
        if (*text == u'-') {
            negative = !negative;
        } else if (*text != u'+') {
            const int digit = DigitValue(*text, hexadecimal);
            // A leading blank stops the loop at once and gives 0, and so does the "x" of "0x1F" in
            // hexadecimal.
            if (digit < 0) {
                break;
            }
            value = value * base + static_cast<uint32_t>(digit);
        }
    }
    return static_cast<int>(negative ? 0u - value : value);
}

} // namespace

int WideStrToInt(const char16_t* text) {
    return ParseSignedNumber(text, false);
}

int WideHexToInt(const char16_t* text) {
    return ParseSignedNumber(text, true);
}

char16_t* WideIntToText(int value, char16_t* dst, int base) {
    char16_t* out = dst;
    if (base >= 2 && base <= 36) {
        // 64-bit magnitude so that INT_MIN and the digit-count powers cannot overflow.
        int64_t magnitude = value;
        if (magnitude < 0) {
            *out++ = u'-';
            magnitude = -magnitude;
        }
        int64_t power = 1;
        // Stops at the power of the leading digit: for 255 in base 10 it goes 1, 10, 100 and ends
        // as 999 is not below 255. Zero keeps power 1 and so still yields one digit.
        while (power * base - 1 < magnitude) {
            power *= base;
        }
        for (; power > 0; power /= base) {
            const auto digit = static_cast<int>(magnitude / power % base);
            *out++ = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
        }
    }
    *out = 0;
    return dst;
}
