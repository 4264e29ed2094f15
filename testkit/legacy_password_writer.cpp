/*
 * Shifts each byte by LegacyPasswordShift and wraps results above 127 down by 95, so a sum of 128
 * becomes 33.
 */
#include "testkit/legacy_password_writer.h"

#include "settings/legacy_password.h"

namespace testkit {

std::string ScrambleLegacyPassword(std::string_view text) {
    std::string scrambled;
    for (const char c : text) {
        int byte = static_cast<unsigned char>(c) + LegacyPasswordShift;
        if (byte > 127) {
            byte -= 95;
        }
        scrambled.push_back(static_cast<char>(byte));
    }
    return scrambled;
}

} // namespace testkit
