#pragma once

#include "platform/system_info.h"

#include <map>

namespace platform {

// Answers with the values a test set; the test may change them between calls.
class FixedSystemInfo : public SystemInfo {
  public:
    OsVersion osVersion;
    uint64_t physicalMemoryBytes = 0;
    std::map<uint32_t, CpuIdRegisters> cpuIdLeaves; // leaves absent here read as unavailable
    uint32_t reportedMhz = 0;
    uint32_t measuredMhz = 0;
    uint32_t processorCount = 0;
    bool dvdDrive = false;
    std::optional<int32_t> timeZoneBiasMinutes;
    std::optional<DisplayAdapterFacts> displayAdapter;
    uint32_t secondsSince1970 = 0;

    // Whether the last clock question allowed measuring.
    mutable bool lastMhzQueryMayMeasure = false;

    OsVersion GetOsVersion() const override { return osVersion; }
    uint64_t PhysicalMemoryBytes() const override { return physicalMemoryBytes; }
    bool ReadCpuId(uint32_t leaf, CpuIdRegisters& out) const override;
    uint32_t ProcessorMhz(bool mayMeasure) const override;
    uint32_t ProcessorCount() const override { return processorCount; }
    bool HasDvdDrive() const override { return dvdDrive; }
    std::optional<int32_t> TimeZoneBiasMinutes() const override { return timeZoneBiasMinutes; }
    std::optional<DisplayAdapterFacts> DisplayAdapter() const override { return displayAdapter; }
    uint32_t SecondsSince1970() const override { return secondsSince1970; }
};

} // namespace platform
