/*
 * Fills the hue table from file bytes and maps hue values to its entries. Loading clears the table
 * and its flags, reads whole groups and then repairs every entry; a patch goes through the same
 * group reader for one group. Each ramp is marked as read before its repair, because the repair
 * hides whether it was empty.
 */
#include "resources/hues.h"

#include "core/little_endian.h"
#include "resources/data_file.h"
#include "resources/hue_table.h"
#include "resources/table_patches.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A hued pixel must never become transparent 0, nor carry bit 15.
void RepairColours(HueEntry& entry) {
    // A colour with bit 15 set is replaced, not masked: 0xFC00 becomes 1, not 0x7C00.
    for (uint16_t& colour : entry.colours) {
        if (colour == 0 || (colour & 0x8000) != 0) {
            colour = 1;
        }
    }
}

// The 88 bytes are 32 colours (64), two range values (4) and the name (20). The last name byte is
// forced to NUL, so at most 19 characters count.
void ReadEntry(const uint8_t* bytes, HueEntry& entry) {
    for (size_t i = 0; i < entry.colours.size(); ++i) {
        entry.colours[i] = ReadU16Le(bytes + 2 * i);
    }
    entry.rangeStart = ReadU16Le(bytes + 64);
    entry.rangeEnd = ReadU16Le(bytes + 66);
    std::memcpy(entry.name.data(), bytes + 68, entry.name.size());
    entry.name.back() = 0;
}

} // namespace

void ReadHueGroups(std::span<const uint8_t> bytes, int32_t firstGroup) {
    auto& table = HueTable();
    for (int32_t group = firstGroup; group >= 0 && group < HueGroupCount; ++group) {
        const size_t at = static_cast<size_t>(group - firstGroup) * HueGroupSize;
        if (at + HueGroupSize > bytes.size()) {
            return;
        }
        for (int32_t i = 0; i < HueEntriesPerGroup; ++i) {
            const int32_t number = group * HueEntriesPerGroup + i;
            HueEntry& entry = table[static_cast<size_t>(number)];
            // Skips the group's 4-byte header. Entry 10 is group 1, i = 2: with firstGroup 0 it
            // lies at 708 + 4 + 2 * 88 = 888.
            ReadEntry(bytes.data() + at + 4 + static_cast<size_t>(i) * HueEntrySize, entry);
            // A ramp of nothing but zeros is an empty slot of the file, not a hue.
            if (std::any_of(entry.colours.begin(), entry.colours.end(), [](uint16_t c) { return c != 0; })) {
                MarkHueEntryRead(number);
            }
            RepairColours(entry);
        }
    }
}

void LoadHues() {
    auto& table = HueTable();
    table.fill(HueEntry{});
    ForgetHueEntriesRead();
    std::vector<uint8_t> bytes;
    DataFile::ReadWhole("hues.mul", bytes, DataFileLimits::Table);
    ReadHueGroups(bytes, 0);
    // Covers the entries that no group reached, whose colours are still 0 from the fill.
    for (HueEntry& entry : table) {
        RepairColours(entry);
    }
}

void ReplaceHueGroup(int32_t group, std::span<const uint8_t> bytes) {
    // Cut to one group, so that surplus bytes do not overwrite the groups after it. Fewer than 708
    // bytes change nothing.
    ReadHueGroups(bytes.first(std::min(bytes.size(), static_cast<size_t>(HueGroupSize))), group);
}

int32_t HueEntryOf(uint16_t value) {
    // Results run from -1 to 2998, since folding leaves numbers 0 to 2999.
    return (NormalizeHue(value) & 0x3FFF) - 1;
}

uint16_t NormalizeHue(uint16_t value) {
    const int32_t number = value & 0x3FFF;
    if (number == 0) {
        return static_cast<uint16_t>(value & 0x8000);
    }
    // For example 0x8BB8 holds number 3000 and flag 0x8000, and becomes 0x8001.
    if (number >= HueEntryCount) {
        return static_cast<uint16_t>((value & 0xC000) | 1);
    }
    return value;
}
