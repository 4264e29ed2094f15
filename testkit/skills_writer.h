#pragma once

#include "testkit/index_writer.h"

#include <string>
#include <vector>

namespace testkit {

// "skills.idx" / "skills.mul": record i is a use-button flag byte followed by the name.
struct SkillRow {
    bool hasUseButton;
    std::string name;
};
IndexWriter SkillsFiles(const std::vector<SkillRow>& skills);

} // namespace testkit
