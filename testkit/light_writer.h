#pragma once

#include "testkit/index_writer.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testkit {

// "lightidx.mul" and "light.mul": 100 entries of {offset, length, width | height << 16}, each
// picture width x height signed strengths row after row; ids without a picture point nowhere.
class LightWriter {
  public:
    LightWriter() { index_.ExtendTo(99); }
    void Add(int32_t id, int32_t width, int32_t height, const std::vector<int8_t>& values);
    std::vector<uint8_t> IndexBytes() const { return index_.IndexBytes(); }
    std::vector<uint8_t> DataBytes() const { return index_.DataBytes(); }
    void Write(const std::filesystem::path& folder) const;

  private:
    IndexWriter index_;
};

// A square picture strongest in its middle and fading to 0 at its rim.
std::vector<int8_t> RadialLight(int32_t size, int32_t strength);

} // namespace testkit
