/*
 * Undoes a fixed byte shift within printable ASCII, character by character, into a bounded buffer.
 */
#include "settings/legacy_password.h"

void UnscramblePassword(const char* text, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) {
        return;
    }
    size_t length = 0;
    for (; text != nullptr && text[length] != '\0' && length + 1 < outSize; ++length) {
        int byte = static_cast<unsigned char>(text[length]) - LegacyPasswordShift;
        // With the shift of 17, '1' (49) becomes 32 and stays, while '0' (48) gives 31 and wraps
        // to 126.
        if (byte < 32) {
            byte += 95;
        }
        out[length] = static_cast<char>(byte);
    }
    out[length] = '\0';
}
