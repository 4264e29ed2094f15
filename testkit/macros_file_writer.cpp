/*
 * Produces the text of the key name and macro files in the byte form the program reads and writes.
 */
#include "testkit/macros_file_writer.h"

#include "platform/key_names.h"
#include "shell/macro_list.h"

#include <cstdint>

namespace testkit {

std::string KeyNamesFileText() {
    std::string text;
    for (uint32_t code = 0; code < KeyNameCount; ++code) {
        // The scan code goes in from bit 16 up, so code 30 is passed as 0x1E0000.
        text += platform::KeyNameForKeyField(code << 16);
        text += "\r\n";
    }
    return text;
}

std::string MacroActionLine(std::u16string_view text) {
    std::string line = "+";
    for (const char16_t unit : text) {
        for (const auto byte : {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)}) {
            // Tested per byte, not per character: unit 0x0A41 becomes 41 0D 0A.
            if (byte == '\n') {
                line.push_back('\r');
            }
            line.push_back(byte);
        }
    }
    return line + "\r\n";
}

} // namespace testkit
