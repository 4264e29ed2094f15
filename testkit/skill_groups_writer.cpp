/*
 * Writes a skill group file in an 8-bit or a wide form. Both share the count and the index list
 * and differ in the leading marker and the width of the name units.
 */
#include "testkit/skill_groups_writer.h"

#include "testkit/byte_appends.h"

namespace testkit {

namespace {

constexpr size_t NameSize = 17;

// The added 1 stands for group 0, which has no stored name: three names give 4.
int32_t CountOf(const SkillGroupsFile& file) {
    return file.countOverride.value_or(static_cast<int32_t>(file.names.size()) + 1);
}

void AppendIndexes(std::vector<uint8_t>& bytes, const SkillGroupsFile& file) {
    for (const int32_t group : file.groupOfSkill) {
        AppendI32(bytes, group);
    }
}

} // namespace

std::vector<uint8_t> SkillGroupsBytes(const SkillGroupsFile& file) {
    std::vector<uint8_t> bytes;
    AppendI32(bytes, CountOf(file));
    for (const std::string& name : file.names) {
        // Short names are filled up with zeros; a name of 17 or more characters is cut and has no
        // closing zero.
        for (size_t index = 0; index < NameSize; ++index) {
            bytes.push_back(index < name.size() ? static_cast<uint8_t>(name[index]) : 0);
        }
    }
    AppendIndexes(bytes, file);
    return bytes;
}

std::vector<uint8_t> WideSkillGroupsBytes(const SkillGroupsFile& file) {
    std::vector<uint8_t> bytes;
    AppendI32(bytes, -1);
    AppendI32(bytes, CountOf(file));
    for (const std::string& name : file.names) {
        for (size_t index = 0; index < NameSize; ++index) {
            // The cast keeps a byte above 127 from being sign-extended: E9 becomes 00E9.
            AppendU16(bytes, index < name.size() ? static_cast<uint8_t>(name[index]) : 0);
        }
    }
    AppendIndexes(bytes, file);
    return bytes;
}

} // namespace testkit
