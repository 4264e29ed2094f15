#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The zlib streams a server keeps configuration files in, made and read with zlib itself, apart
// from the program's own wrapper.
namespace testkit {

std::vector<uint8_t> ZlibCompress(std::string_view bytes);
// What the stream unpacks to, however large; nothing for a damaged or cut-off stream.
std::optional<std::string> ZlibUncompress(const std::vector<uint8_t>& stream);

} // namespace testkit
