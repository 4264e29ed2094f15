/*
 * Turns a skill-use command into one system line: the header bytes are checked first, then the
 * number is parsed from the text, and the skill table decides the wording. Each failed check gives
 * an empty answer.
 */
#include "testkit/demo_skill_use.h"

#include "testkit/demo_skill_names.h"
#include "testkit/demo_speech.h"

#include <string>

namespace testkit {

namespace {

constexpr uint8_t UseSkill = 0x24;
constexpr size_t TextStart = 4;

// The skill number the text starts with, or -1 when it starts with no number of the table.
int32_t SkillNumber(const std::vector<uint8_t>& command) {
    int32_t skill = -1;
    // "12 0" gives 1, then 12, and stops at the space.
    for (size_t at = TextStart; at < command.size() && command[at] >= '0' && command[at] <= '9'; ++at) {
        skill = (skill < 0 ? 0 : skill * 10) + (command[at] - '0');
        // Checking after each digit also keeps long digit runs from overflowing: "540" is refused
        // at 54.
        if (skill >= DemoSkillCount) {
            return -1;
        }
    }
    return skill;
}

} // namespace

std::vector<std::vector<uint8_t>> DemoSkillUseAnswers(const std::vector<uint8_t>& command) {
    if (command.size() <= TextStart || command[0] != 0x12 || command[3] != UseSkill) {
        return {};
    }
    const int32_t skill = SkillNumber(command);
    if (skill < 0) {
        return {};
    }
    const std::string_view name = DemoSkillName(skill);
    const std::u16string wide(name.begin(), name.end());
    if (!IsDemoSkillUsable(skill)) {
        return {DemoSystemLine(wide + u" cannot be used that way.")};
    }
    return {DemoSystemLine(u"You use " + wide + u".")};
}

} // namespace testkit
