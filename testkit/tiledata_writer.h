#pragma once

#include "resources/tile_data.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace testkit {

// "tiledata.mul": 512 land groups then 512 static groups, each a header and 32 records.
class TileDataWriter {
  public:
    TileDataWriter();

    LandTileRecord& Land(int32_t tile) { return land_->at(static_cast<size_t>(tile)); }
    StaticTileRecord& Static(int32_t graphic) { return statics_->at(static_cast<size_t>(graphic)); }
    static void SetName(char (&field)[TileNameLength], std::string_view name);

    // One group in the file's layout (header, 32 records), as the server sends it.
    std::vector<uint8_t> LandGroupBytes(int32_t group) const;
    std::vector<uint8_t> StaticGroupBytes(int32_t group) const;
    std::vector<uint8_t> Bytes() const;
    void Write(const std::filesystem::path& path) const;

  private:
    std::unique_ptr<std::array<LandTileRecord, TileCount>> land_;
    std::unique_ptr<std::array<StaticTileRecord, TileCount>> statics_;
};

} // namespace testkit
