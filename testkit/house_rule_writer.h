#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

// A house rule file as the designer reads it: two header lines, then one line of numbers per row.
void WriteHouseRuleFile(const std::filesystem::path& path, const std::vector<std::vector<int32_t>>& rows);

} // namespace testkit
