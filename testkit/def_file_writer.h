#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

// ".def" conversion tables: "id {r1, r2} value" per line, CR LF line ends.
std::string DefDefinition(int32_t id, const std::vector<int32_t>& replacements, int32_t value);
std::string DefFileText(const std::vector<std::string>& lines);

} // namespace testkit
