#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testkit {

// One component of a multi: graphic, offsets from the centre, flags (1: shown as a static).
struct MultiPiece {
    uint16_t graphic = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    uint32_t flags = 1;
};

// The 12-byte records of a multi as the multi data file holds them; the first piece is the centre.
std::vector<uint8_t> MultiRecordBytes(const std::vector<MultiPiece>& pieces);

// The multi index and data files ("multi.idx", "multi.mul"), one record per multi id.
class MultiWriter {
  public:
    void Add(int32_t multiId, const std::vector<MultiPiece>& pieces);
    // A record written as given, whole components or not (for damaged files).
    void AddRaw(int32_t multiId, std::vector<uint8_t> bytes);
    // An index entry pointing wherever it says.
    void AddRawEntry(int32_t multiId, int32_t offset, int32_t length);

    void Write(const std::filesystem::path& folder) const;

  private:
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> records_;
    std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> rawEntries_;
};

} // namespace testkit
