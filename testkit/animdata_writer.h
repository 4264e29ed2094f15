#pragma once

#include "resources/anim_data.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testkit {

// "animdata.mul": 2048 blocks of a header and 8 records {64 frame offsets, current frame, frame
// count, interval, start delay}. Entries start not animated (interval 0).
class AnimDataWriter {
  public:
    struct Record {
        int8_t frameOffsets[64] = {};
        uint8_t currentFrame = 0;
        uint8_t frameCount = 0;
        uint8_t interval = 0;
        uint8_t startDelay = 0;
    };

    AnimDataWriter();
    Record& Entry(int32_t graphic) { return records_.at(static_cast<size_t>(graphic)); }

    // One block (header and 8 records), as the patch overlay carries it.
    std::vector<uint8_t> BlockBytes(int32_t block) const;
    std::vector<uint8_t> Bytes() const;
    void Write(const std::filesystem::path& path) const;

  private:
    std::vector<Record> records_;
};

// "animinfo.mul": 1000 pairs of signed bytes, one per body.
std::vector<uint8_t> AnimInfoBytes(const std::vector<std::pair<int8_t, int8_t>>& pairs);

} // namespace testkit
