#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

// One line of "suppinfo.txt": a name, the tile id and the fourteen flags in the file's column order
// (kept, standable, north 1 and 2, east 1 and 2, south 1 and 2, west 1 and 2, holds the floor above,
// west border, north border, corner).
struct HouseSupportRow {
    std::string name;
    int32_t tileId = 0;
    std::array<int32_t, 14> flags{};
};

// The support file as the designer reads it: two header lines, then one line per row.
void WriteHouseSupportFile(const std::filesystem::path& path, const std::vector<HouseSupportRow>& rows);

} // namespace testkit
