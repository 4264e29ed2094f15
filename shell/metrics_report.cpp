/*
 * Renders a system survey as labelled text lines and stores them in the metrics file. The text is
 * built with bare "\n" throughout and converted to CR LF in a single pass just before the atomic
 * write, so the formatter's callers see the plain form.
 */
#include "shell/metrics_report.h"

#include "core/atomic_file.h"
#include "core/utf8_text.h"
#include "settings/settings_paths.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr const char* MetricsFileName = "metrics.txt";

// Formats through a 256-byte buffer. vsnprintf returns the length it wanted, not what it stored,
// so the count is capped at 255: a 300-character line adds its first 255 characters and loses its
// line end. A negative result adds nothing.
void AppendFormatted(std::string& out, const char* format, ...) {
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length > 0) {
        out.append(line, std::min(static_cast<size_t>(length), sizeof line - 1));
    }
}

template <size_t N> std::string NarrowText(const std::array<char16_t, N>& text) {
    // The source array may be filled to its last element with no terminator; the extra zeroed
    // element guarantees one.
    std::array<char16_t, N + 1> terminated{};
    std::copy(text.begin(), text.end(), terminated.begin());
    // One UTF-16 unit needs at most three UTF-8 bytes (a surrogate pair takes four for two units),
    // plus the terminator.
    char narrow[N * 3 + 1];
    WideToUtf8(narrow, terminated.data(), static_cast<int>(sizeof narrow));
    return narrow;
}

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// Expects bare "\n" only: an existing "\r\n" would come out as "\r\r\n". The reserve allows for
// one line end in eight characters, and a denser text merely reallocates.
std::string WithWindowsLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '\n') {
            out.push_back('\r');
        }
        out.push_back(c);
    }
    return out;
}

} // namespace

std::string FormatMetricsReport(const SystemSurvey& s) {
    using ulong = unsigned long;
    std::string out;
    // The %lu format needs an unsigned long, whatever width the survey field has; the braces make
    // the compiler refuse a narrowing conversion.
    AppendFormatted(out, "Instance Id: %lu\n\n", ulong{s.instanceId});
    AppendFormatted(out, "OS Version: %lu.%lu.%lu\n\n", ulong{s.osMajor}, ulong{s.osMinor}, ulong{s.osBuild});
    AppendFormatted(out, "CPU Manufacturer: %d\n", int{s.cpuVendor});
    AppendFormatted(out, "CPU Family: %lu\n", ulong{s.cpuFamily});
    AppendFormatted(out, "CPU Model: %lu\n", ulong{s.cpuModel});
    AppendFormatted(out, "CPU Clock Speed: %luMHz\n", ulong{s.cpuMhz});
    AppendFormatted(out, "CPU Quantity: %d\n\n", int{s.cpuCount});
    AppendFormatted(out, "Physical Memory: %luMB\n\n", ulong{s.memoryMb});
    AppendFormatted(out, "Desktop Resolution and Color Depth: %lux%lux%lu\n", ulong{s.screenWidth},
                    ulong{s.screenHeight}, ulong{s.colourDepth});
    AppendFormatted(out, "DirectX Version: %lu.%lu\n", ulong{s.directXMajor}, ulong{s.directXMinor});
    AppendFormatted(out, "Video Card Description: %s\n", NarrowText(s.videoCard).c_str());
    AppendFormatted(out, "Video Card Vendor Id: %lu\n", ulong{s.videoVendorId});
    AppendFormatted(out, "Video Card Device Id: %lu\n", ulong{s.videoDeviceId});
    AppendFormatted(out, "Video Card Memory: %luMB\n\n", ulong{s.videoMemoryMb});
    AppendFormatted(out, "Distribution: %d\n", int{s.edition});
    AppendFormatted(out, "Client Running: %d\n", int{s.runningClient});
    AppendFormatted(out, "Clients Installed: %lu\n", ulong{s.installedClients});
    AppendFormatted(out, "Partial Install: %s\n\n", YesNo(s.installFlags & InstallFlagBits::PartialInstall));
    AppendFormatted(out, "Language Preference: %s\n\n", NarrowText(s.language).c_str());
    AppendFormatted(out, "DVD-ROM drive: %s\n", YesNo(s.installFlags & InstallFlagBits::DvdDrive));
    return out;
}

void WriteMetricsFile() {
    WriteFileAtomically(SettingsWritePath(MetricsFileName),
                        WithWindowsLineEnds(FormatMetricsReport(TheSystemSurvey())), ProgramFile);
}
