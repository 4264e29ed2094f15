/*
 * Formats bytes through a small buffer, so 0x0A gives "0a" and a count of 0 gives empty text.
 */
#include "testkit/hex_text.h"

#include <cstdio>

namespace testkit {

std::string Hex(const uint8_t* bytes, size_t count) {
    std::string text;
    char digits[3];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

} // namespace testkit
