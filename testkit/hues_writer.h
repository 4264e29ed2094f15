#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace testkit {

// "hues.mul": 375 groups of a u32 header and 8 records {32 u16 colours, u16 range start, u16 range
// end, char name[20]}. Entries not set are all 0.
class HuesWriter {
  public:
    void SetRamp(int entry, const std::array<uint16_t, 32>& colours, const char* name = "");
    // Shades first to last of the entry's ramp become the colour; the rest of the ramp stays.
    void SetShades(int entry, int first, int last, uint16_t colour);
    std::vector<uint8_t> Bytes() const;
    // One group as the patch overlay stores it.
    std::vector<uint8_t> GroupBytes(int group) const;

  private:
    std::map<int, std::array<uint16_t, 32>> ramps_;
    std::map<int, std::array<char, 20>> names_;
};

// A ramp from black to the colour (RGB555), colour i at i / 31 of it.
std::array<uint16_t, 32> RampTo(uint16_t colour);

} // namespace testkit
