#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

// "skillgrp.mul": the names of groups 1 and on (group 0 is never stored) and the group of each of
// the 54 skills. The count written is names.size() + 1 unless countOverride is given.
struct SkillGroupsFile {
    std::vector<std::string> names;
    std::vector<int32_t> groupOfSkill = std::vector<int32_t>(54, 0);
    std::optional<int32_t> countOverride;
};
// The 8-bit form: count, 17-byte names, 54 indexes.
std::vector<uint8_t> SkillGroupsBytes(const SkillGroupsFile& file);
// The UTF-16 form: the marker -1, count, names of 17 UTF-16 units, 54 indexes.
std::vector<uint8_t> WideSkillGroupsBytes(const SkillGroupsFile& file);

} // namespace testkit
