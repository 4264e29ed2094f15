#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct OsVersion {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
};

// The four registers of one processor identification leaf.
struct CpuIdRegisters {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

struct DisplayAdapterFacts {
    std::string description;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint64_t memoryBytes = 0; // 0 when the system does not tell
};

// Facts about the computer for the hardware summary. Every answer comes from files the system keeps
// for reading (kernel tables and the like); no device is ever opened and no answer can fault.
class SystemInfo {
  public:
    virtual ~SystemInfo() = default;

    virtual OsVersion GetOsVersion() const = 0;
    virtual uint64_t PhysicalMemoryBytes() const = 0;
    // False when the processor has no identification instruction or not this leaf.
    virtual bool ReadCpuId(uint32_t leaf, CpuIdRegisters& out) const = 0;
    // The clock the system reports; without one, and only when allowed, a 100 ms measurement.
    // 0 when unknown.
    virtual uint32_t ProcessorMhz(bool mayMeasure) const = 0;
    virtual uint32_t ProcessorCount() const = 0;
    virtual bool HasDvdDrive() const = 0;
    // Minutes of standard time west of Greenwich (east is negative).
    virtual std::optional<int32_t> TimeZoneBiasMinutes() const = 0;
    virtual std::optional<DisplayAdapterFacts> DisplayAdapter() const = 0;
    virtual uint32_t SecondsSince1970() const = 0;
};

// The process's source of facts: the real system unless a test installed another.
SystemInfo& TheSystemInfo();
void InstallSystemInfo(std::unique_ptr<SystemInfo> info);
// rootFolder: where the system's /proc and /sys tables are looked for; tests give a folder of their own.
std::unique_ptr<SystemInfo> MakePosixSystemInfo(std::string rootFolder = "");

} // namespace platform
