#pragma once

#include <array>
#include <cstdint>

// What the start-up survey learnt about the computer: written to "metrics.txt" and sent to the server
// as the system information packet.
struct SystemSurvey {
    uint32_t instanceId = 0; // or the stage at which an earlier survey stopped
    uint32_t osMajor = 0;
    uint32_t osMinor = 0;
    uint32_t osBuild = 0;
    uint8_t cpuVendor = 0; // CpuVendor
    uint32_t cpuFamily = 0;
    uint32_t cpuModel = 0;
    uint32_t cpuMhz = 0;
    uint8_t cpuCount = 0;
    uint32_t memoryMb = 0;
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    uint32_t colourDepth = 0;
    uint16_t directXMajor = 0;
    uint16_t directXMinor = 0;
    std::array<char16_t, 64> videoCard{}; // NUL-terminated
    uint32_t videoVendorId = 0;
    uint32_t videoDeviceId = 0;
    uint32_t videoMemoryMb = 0;
    uint8_t edition = 0;
    uint8_t runningClient = 0;
    uint8_t installedClients = 0; // InstalledClientBits
    uint8_t installFlags = 0;     // InstallFlagBits
    std::array<char16_t, 4> language{};
    std::array<uint8_t, 64> reserved{};
    int32_t timeZoneBiasHours = 0; // west of Greenwich positive; kept when the survey clears the rest

    friend bool operator==(const SystemSurvey&, const SystemSurvey&) = default;
};

enum CpuVendor : uint8_t {
    UnknownCpuVendor = 0,
    OtherCpuVendor = 1,
    IntelCpuVendor = 2,
    AmdCpuVendor = 3,
    CyrixCpuVendor = 4,
    UmcCpuVendor = 5,
    NexGenCpuVendor = 6,
    CentaurCpuVendor = 7,
    RiseCpuVendor = 8,
    TransmetaCpuVendor = 9,
};

namespace InstalledClientBits {
inline constexpr uint8_t BaseGame = 0x02; // also the running client's own bit
inline constexpr uint8_t GlassTide = 0x04;
} // namespace InstalledClientBits

namespace InstallFlagBits {
inline constexpr uint8_t PartialInstall = 0x01;
inline constexpr uint8_t LauncherMismatch = 0x02;
inline constexpr uint8_t PatcherMismatch = 0x04;
inline constexpr uint8_t PatchLibraryMismatch = 0x08;
inline constexpr uint8_t DvdDrive = 0x10;
} // namespace InstallFlagBits

// Probe stages; each is stored as "HarvestStage" before its probe runs, so a probe that brings the
// program down is skipped on every later start.
namespace HarvestStages {
inline constexpr uint32_t FirstStage = 21;
inline constexpr uint32_t InstanceId = 22;
inline constexpr uint32_t OsVersion = 23;
inline constexpr uint32_t Memory = 24;
inline constexpr uint32_t Screen = 25;
inline constexpr uint32_t DirectX = 26;
inline constexpr uint32_t Language = 27;
inline constexpr uint32_t Drives = 28;
inline constexpr uint32_t Processor = 29;
inline constexpr uint32_t Installation = 30;
inline constexpr uint32_t VideoCard = 31;
inline constexpr uint32_t VideoMemory = 39;
} // namespace HarvestStages

SystemSurvey& TheSystemSurvey();

// Start-up step: takes the time-zone bias, and with "CollectMetrics" on runs the survey and writes
// "metrics.txt".
void InitSystemSurvey();
int GetTimeZoneBiasHours();
bool TestInstallFlags(uint8_t mask);
void RunSystemSurvey(SystemSurvey& survey);
// When the server list arrives: sends the summary at most once an hour.
void SendSystemInfoIfDue();
void WriteMetricsFile();

// Probe helpers.
bool ReadCpuId(uint32_t leaf, uint32_t& eax, uint32_t& ebx, uint32_t& ecx, uint32_t& edx);
void GetCpuVendor(uint8_t& vendor, uint32_t& family, uint32_t& model);
uint32_t GetCpuMhz(bool mayMeasure);
// The edition code of the first "verinfo" line that begins with a known tag; 0 without one.
uint8_t ReadEditionTag();
