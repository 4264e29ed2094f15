#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace testkit {

// The map, statics and difference files of one facet under the names the facet table gives them.
// Only the blocks written to are kept; the map and the statics index are written at the facet's
// full size, as sparse files, so that cells never written read as graphic 0 at height 0 and blocks
// without statics have none.
class FacetWriter {
  public:
    static constexpr int32_t BlockBytes = 196;
    using Block = std::array<uint8_t, BlockBytes>;

    explicit FacetWriter(int32_t facet);

    int32_t FacetNumber() const { return facet_; }
    int32_t BlockNumber(int32_t x, int32_t y) const;

    void SetLand(int32_t x, int32_t y, uint16_t graphic, int8_t z);
    // Every cell of [x0, x1] x [y0, y1].
    void FillLand(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t graphic, int8_t z);
    void AddStatic(int32_t x, int32_t y, uint16_t graphic, int8_t z, uint16_t hue = 0);

    // Difference records: a map patch starts as the block written so far; a statics patch replaces
    // every static of its block (none when nothing is added).
    void SetPatchLand(int32_t x, int32_t y, uint16_t graphic, int8_t z);
    void PatchStatics(int32_t block);
    void AddPatchStatic(int32_t x, int32_t y, uint16_t graphic, int8_t z, uint16_t hue = 0);
    int32_t MapPatchCount() const { return static_cast<int32_t>(mapPatchOrder_.size()); }
    int32_t StaticsPatchCount() const { return static_cast<int32_t>(staticsPatchOrder_.size()); }

    // Damage: the statics bytes of a block as given, or an index entry pointing where it says.
    void SetRawStatics(int32_t block, std::vector<uint8_t> bytes);
    void SetRawStaticsEntry(int32_t block, int32_t offset, int32_t length);

    void Write(const std::filesystem::path& folder) const;

  private:
    struct Entry {
        int32_t offset, length;
    };

    Block& MapBlock(int32_t block);
    void WriteStaticsPair(const std::filesystem::path& indexPath, const std::filesystem::path& dataPath,
                          const std::map<int32_t, std::vector<uint8_t>>& records,
                          const std::map<int32_t, Entry>& rawEntries, int32_t entryCount) const;

    int32_t facet_;
    int32_t blocksAcross_;
    int32_t blocksDown_;
    std::map<int32_t, Block> map_;
    std::map<int32_t, std::vector<uint8_t>> statics_;
    std::map<int32_t, Entry> rawEntries_;
    std::map<int32_t, Block> mapPatches_;
    std::vector<int32_t> mapPatchOrder_;
    std::map<int32_t, std::vector<uint8_t>> staticsPatches_;
    std::vector<int32_t> staticsPatchOrder_;
};

} // namespace testkit
