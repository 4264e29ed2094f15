#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace testkit {

// Whole-file writes and reads for fixtures, and little-endian appends for building them.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::filesystem::path& path, std::string_view text);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

void AppendU16(std::vector<uint8_t>& bytes, uint16_t value);
void AppendU32(std::vector<uint8_t>& bytes, uint32_t value);
void AppendI32(std::vector<uint8_t>& bytes, int32_t value);

} // namespace testkit
