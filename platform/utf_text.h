#pragma once

#include <string>
#include <string_view>

namespace platform {

// Conversions at the edges of the platform layer, where the system speaks UTF-8 and the program
// keeps UTF-16. Malformed input becomes U+FFFD rather than being dropped or passed through.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

} // namespace platform
