/*
 * Answers questions about the machine: system version, memory, processor, drives, display adapter
 * and clock. Much of it comes from small text files under /proc and /sys, which are read whole,
 * searched by name and turned into numbers; the rest comes from system calls and processor
 * instructions. Each query reads its source afresh. A fact that cannot be found mostly comes back
 * as 0, false or no value. One shared object serves the process and is made on first use unless
 * another was installed.
 */
#include "platform/system_info.h"

#include <charconv>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <cpuid.h>
#include <sys/prctl.h>
#include <x86intrin.h>
#endif

namespace platform {

namespace {

constexpr int MaxDisplayCards = 10;
constexpr uint32_t MeasureIntervalMs = 100;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The value after "name:" on the first line of a /proc table that starts with name.
std::optional<std::string_view> TableValue(std::string_view table, std::string_view name) {
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find('\n', start);
        if (end == std::string_view::npos) {
            end = table.size();
        }
        const std::string_view line = table.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && TrimBlanks(line.substr(0, colon)) == name) {
            // The result points into table, so the string behind table must outlive it.
            return TrimBlanks(line.substr(colon + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The leading decimal number of the text; 0 without one.
uint64_t LeadingNumber(std::string_view text, int base = 10) {
    uint64_t value = 0;
    // from_chars leaves value alone when there is no number or it does not fit, so both cases give
    // 0. It skips no blanks, hence the trimming before the calls.
    std::from_chars(text.data(), text.data() + text.size(), value, base);
    return value;
}

// "0x1234\n" gives 4660: the blanks go first, then the prefix, which from_chars does not accept in
// base 16.
uint32_t HexId(std::string_view text) {
    text = TrimBlanks(text);
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    return static_cast<uint32_t>(LeadingNumber(text, 16));
}

// The current speed comes first: "2400.123" gives 2400, as reading stops at the point. Without it
// the highest speed of the first processor is used, given in kHz, so 3600000 gives 3600.
uint32_t ReportedMhz(const std::string& root) {
    const std::string cpuInfo = ReadSmallFile(root + "/proc/cpuinfo");
    if (const auto mhz = TableValue(cpuInfo, "cpu MHz")) {
        if (const uint64_t value = LeadingNumber(*mhz); value != 0) {
            return static_cast<uint32_t>(value);
        }
    }
    const uint64_t kilohertz = LeadingNumber(
        TrimBlanks(ReadSmallFile(root + "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")));
    return static_cast<uint32_t>(kilohertz / 1000);
}

uint64_t MonotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1'000'000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

uint32_t MeasuredMhz() {
#if defined(__x86_64__)
    // The time-stamp instruction faults only when the process was told so; ask first.
    int tscState = 0;
    if (prctl(PR_GET_TSC, &tscState) != 0 || tscState != PR_TSC_ENABLE) {
        return 0;
    }
    const uint64_t startTime = MonotonicMicroseconds();
    const uint64_t startStamp = __rdtsc();
    usleep(MeasureIntervalMs * 1000);
    const uint64_t microseconds = MonotonicMicroseconds() - startTime;
    const uint64_t stamps = __rdtsc() - startStamp;
    // Stamps per microsecond are MHz: 300,000,000 stamps in 100,000 µs give 3000. The time really
    // passed is used because usleep may sleep longer than asked.
    return microseconds == 0 ? 0 : static_cast<uint32_t>(stamps / microseconds);
#else
    return 0;
#endif
}

// The value of a "NAME=value" line of a uevent file.
std::string UeventValue(const std::string& uevent, std::string_view name) {
    std::istringstream lines(uevent);
    std::string line;
    while (std::getline(lines, line)) {
        // The '=' must follow the name directly, so DRIVER does not match a line such as
        // DRIVER_X=1.
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
            line[name.size()] == '=') {
            return line.substr(name.size() + 1);
        }
    }
    return {};
}

class PosixSystemInfo : public SystemInfo {
  public:
    // root goes in front of the /proc and /sys paths only; uname, sysconf, the clock and the
    // processor instructions still describe the real machine.
    explicit PosixSystemInfo(std::string root) : root_(std::move(root)) {}

    OsVersion GetOsVersion() const override {
        utsname names{};
        if (uname(&names) != 0) {
            return {};
        }
        // A release such as "6.1.0-13-amd64": major, minor and patch level.
        uint32_t parts[3] = {};
        std::string_view release = names.release;
        for (uint32_t& part : parts) {
            const auto [end, error] = std::from_chars(release.data(), release.data() + release.size(), part);
            // In "6.1.0-13-amd64" the points after 6 and 1 lead on to the next part, and the '-'
            // after 0 ends the loop. The number is stored before this test, so the last part
            // counts; with "5.15" the third stays 0.
            if (error != std::errc() || end == release.data() + release.size() || *end != '.') {
                break;
            }
            release.remove_prefix(static_cast<size_t>(end - release.data()) + 1);
        }
        return {parts[0], parts[1], parts[2]};
    }

    uint64_t PhysicalMemoryBytes() const override {
        const std::string memoryTable = ReadSmallFile(root_ + "/proc/meminfo");
        const auto total = TableValue(memoryTable, "MemTotal");
        // The table counts in units of 1024 bytes: "16384 kB" gives 16,777,216.
        return total ? LeadingNumber(*total) * 1024 : 0;
    }

    bool ReadCpuId(uint32_t leaf, CpuIdRegisters& out) const override {
#if defined(__x86_64__)
        // __get_cpuid refuses a leaf above the highest the processor offers.
        return __get_cpuid(leaf, &out.eax, &out.ebx, &out.ecx, &out.edx) != 0;
#else
        (void)leaf;
        (void)out;
        return false;
#endif
    }

    // Measuring holds the caller up for about MeasureIntervalMs, so it is done only when no speed
    // is reported and mayMeasure allows it.
    uint32_t ProcessorMhz(bool mayMeasure) const override {
        const uint32_t reported = ReportedMhz(root_);
        return reported != 0 || !mayMeasure ? reported : MeasuredMhz();
    }

    uint32_t ProcessorCount() const override {
        const long count = sysconf(_SC_NPROCESSORS_CONF);
        return count > 0 ? static_cast<uint32_t>(count) : 0;
    }

    bool HasDvdDrive() const override {
        // The optical drive table lists one column per drive; "1" where the drive reads DVDs.
        const std::string table = ReadSmallFile(root_ + "/proc/sys/dev/cdrom/info");
        const auto readsDvd = TableValue(table, "Can read DVD");
        // With two drives the value may be "0" and "1" with a tab between, so a '1' anywhere is
        // enough.
        return readsDvd && readsDvd->find('1') != std::string_view::npos;
    }

    std::optional<int32_t> TimeZoneBiasMinutes() const override {
        tzset();
        // tzset fills timezone with the seconds west of UTC, without summer time: one hour east of
        // UTC is -3600 and gives -60.
        return static_cast<int32_t>(timezone / 60);
    }

    std::optional<DisplayAdapterFacts> DisplayAdapter() const override {
        for (int card = 0; card < MaxDisplayCards; ++card) {
            const std::string device = root_ + "/sys/class/drm/card" + std::to_string(card) + "/device/";
            const std::string vendor = ReadSmallFile(device + "vendor");
            // Card numbers may have gaps, so a card without a vendor file is passed over. The
            // first one found is the answer, and its memory stays 0 when the driver offers no
            // mem_info_vram_total.
            if (vendor.empty()) {
                continue;
            }
            DisplayAdapterFacts facts;
            facts.vendorId = HexId(vendor);
            facts.deviceId = HexId(ReadSmallFile(device + "device"));
            facts.description = UeventValue(ReadSmallFile(device + "uevent"), "DRIVER");
            facts.memoryBytes = LeadingNumber(TrimBlanks(ReadSmallFile(device + "mem_info_vram_total")));
            return facts;
        }
        return std::nullopt;
    }

    uint32_t SecondsSince1970() const override {
        return static_cast<uint32_t>(std::time(nullptr));
    }

  private:
    std::string root_;
};

std::unique_ptr<SystemInfo>& InstalledSystemInfo() {
    static std::unique_ptr<SystemInfo> info;
    return info;
}

} // namespace

SystemInfo& TheSystemInfo() {
    auto& info = InstalledSystemInfo();
    if (!info) {
        info = MakePosixSystemInfo();
    }
    return *info;
}

// Destroys the object in use, so references from TheSystemInfo end here. After a null pointer the
// next TheSystemInfo call makes the standard one again.
void InstallSystemInfo(std::unique_ptr<SystemInfo> info) {
    InstalledSystemInfo() = std::move(info);
}

std::unique_ptr<SystemInfo> MakePosixSystemInfo(std::string rootFolder) {
    return std::make_unique<PosixSystemInfo>(std::move(rootFolder));
}

} // namespace platform
