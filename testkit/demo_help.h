#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace testkit {

// The demo's help: a few topics with related topics and search words, their strings and the pages'
// own strings, and the "helpindx.dat" that lists them.
void AddDemoHelpStrings(std::map<int32_t, std::string>& strings);
void WriteDemoHelpIndex(const std::filesystem::path& folder);

} // namespace testkit
