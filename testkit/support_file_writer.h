#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

// One tile's line of the designer's support file.
struct SupportFileLine {
    std::string name;
    int32_t tile = 0;
    // Columns 3 to 16 in the file's order: kept, standable, north 1 and 2, east 1 and 2, south 1
    // and 2, west 1 and 2, holds the floor above, west border, north border, corner.
    std::array<int32_t, 14> columns{};
};

// The text of a support file: two header lines, then one line per tile.
std::string SupportFileText(const std::vector<SupportFileLine>& lines);
void WriteSupportFile(const std::filesystem::path& path, const std::vector<SupportFileLine>& lines);

} // namespace testkit
