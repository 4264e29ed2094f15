/*
 * Keeps ramps and names in sparse maps by entry number and lays them out as fixed-size groups,
 * with zeros where nothing was set. A record takes 88 bytes and a group 4 + 8 * 88 = 708. Bytes
 * covers entries 0 to 2999; others stay in the maps unwritten.
 */
#include "testkit/hues_writer.h"

#include "testkit/byte_appends.h"

#include <algorithm>
#include <cstring>

namespace testkit {

void HuesWriter::SetRamp(int entry, const std::array<uint16_t, 32>& colours, const char* name) {
    ramps_[entry] = colours;
    std::array<char, 20> text{};
    // At most 19 characters are copied into the zeroed array, so the name always ends in a null.
    std::strncpy(text.data(), name, text.size() - 1);
    names_[entry] = text;
}

void HuesWriter::SetShades(int entry, int first, int last, uint16_t colour) {
    // Creates an all-zero ramp if the entry has none yet.
    std::array<uint16_t, 32>& ramp = ramps_[entry];
    for (int shade = std::max(first, 0); shade <= std::min(last, 31); ++shade) {
        ramp[static_cast<size_t>(shade)] = colour;
    }
}

std::vector<uint8_t> HuesWriter::GroupBytes(int group) const {
    std::vector<uint8_t> bytes;
    AppendU32(bytes, 0);
    for (int i = 0; i < 8; ++i) {
        const int entry = group * 8 + i;
        const auto ramp = ramps_.find(entry);
        for (int c = 0; c < 32; ++c) {
            AppendU16(bytes, ramp != ramps_.end() ? ramp->second[static_cast<size_t>(c)] : 0);
        }
        // The range start and end are written as 0 whatever the ramp holds.
        AppendU16(bytes, 0);
        AppendU16(bytes, 0);
        const auto name = names_.find(entry);
        for (size_t k = 0; k < 20; ++k) {
            bytes.push_back(name != names_.end() ? static_cast<uint8_t>(name->second[k]) : 0);
        }
    }
    return bytes;
}

std::vector<uint8_t> HuesWriter::Bytes() const {
    std::vector<uint8_t> bytes;
    for (int group = 0; group < 375; ++group) {
        const std::vector<uint8_t> one = GroupBytes(group);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

std::array<uint16_t, 32> RampTo(uint16_t colour) {
    std::array<uint16_t, 32> ramp{};
    const int red = (colour >> 10) & 0x1F, green = (colour >> 5) & 0x1F, blue = colour & 0x1F;
    for (int i = 0; i < 32; ++i) {
        // Each channel is scaled by itself and rounded down: a blue of 10 at i = 15 gives 150 / 31
        // = 4. At i = 31 the colour comes out exactly.
        ramp[static_cast<size_t>(i)] =
            static_cast<uint16_t>((red * i / 31) << 10 | (green * i / 31) << 5 | (blue * i / 31));
    }
    return ramp;
}

} // namespace testkit
