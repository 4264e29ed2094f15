#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "verinfo", the launcher's file of patch numbers: white-space separated pairs of a name and a signed
// decimal number. Where a name would stand, the word "0" begins a header group of the launcher's own
// ("0", two words, five integers), which is passed over.

inline constexpr size_t MostVerinfoEntries = 512;
// Only this many characters of a name count.
inline constexpr size_t LongestVerinfoName = 511;

struct VerinfoEntry {
    std::string name;
    int32_t number = 0;
    // Where the number's digits stand in the text, so that a change rewrites only them.
    size_t numberOffset = 0;
    size_t numberLength = 0;
};

// The file as read: its whole text and the entries found in it. The text is kept so that a rewrite
// leaves the header groups, the entries past the limit and the layout as the launcher wrote them.
struct VerinfoContents {
    std::string text;
    std::vector<VerinfoEntry> entries;
};

// Reads at most maximum entries; nothing when the file cannot be read or is malformed (a header group
// cut short, a number missing or out of range).
std::optional<VerinfoContents> ReadVerinfo(const std::string& fileName, size_t maximum = MostVerinfoEntries);
std::optional<VerinfoContents> ParseVerinfo(std::string text, size_t maximum = MostVerinfoEntries);

// Sets the number of every entry named exactly so (case counts); how many entries changed.
size_t SetPatchNumber(VerinfoContents& contents, std::string_view name, int32_t number);

// Writes the contents back through a temporary file; false when that fails.
bool WriteVerinfo(const std::string& fileName, const VerinfoContents& contents);
