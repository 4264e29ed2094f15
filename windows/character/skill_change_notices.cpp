#include "windows/character/skill_change_notices.h"

#include "core/hook_tables.h"
#include "display/system_lines.h"
#include "resources/skill_names.h"
#include "settings/option_values.h"
#include "windows/desktop/game_window_settings.h"
#include "windows/desktop/play_windows.h"
#include "world/play_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int NoticeHue = 88;
constexpr int NoticeFont = 3;

} // namespace

namespace {

struct SkillChangeState {
    std::array<int32_t, 54> accumulator{};
};

} // namespace

std::array<int32_t, 54>& SkillChangeAccumulator() {
    return ContextObject<SkillChangeState>().accumulator;
}

// Small steps add up until they reach the reported size; the line then names the last step, not
// the sum, and the skill's new value.
void ReportSkillChange(int32_t skill, int32_t value) {
    std::array<int32_t, 54>& accumulator = SkillChangeAccumulator();
    if (skill < 0 || static_cast<size_t>(skill) >= accumulator.size() ||
        static_cast<size_t>(skill) >= ThePlayState().skillValues.size()) {
        return;
    }
    const int32_t step = value - ThePlayState().skillValues[static_cast<size_t>(skill)];
    if (step == 0) {
        return;
    }
    int32_t& pending = accumulator[static_cast<size_t>(skill)];
    pending += step;
    if (std::abs(pending) < TheOptionValues().skillReportDiff) {
        return;
    }
    pending = 0;
    const auto& name = SkillNames().names[static_cast<size_t>(skill)];
    char line[256];
    std::snprintf(line, sizeof line,
                  step > 0 ? "Your skill in %.*s has increased by %.1f%%.  It is now %.1f%%."
                           : "Your skill in %.*s has decreased by %.1f%%.  It is now %.1f%%.",
                  static_cast<int>(strnlen(name.data(), name.size())), name.data(), std::abs(step) / 10.0,
                  value / 10.0);
    ShowSystemMessage(NoticeHue, NoticeFont, line);
}

// A new run starts from nothing: no value to compare against and no change waiting to be reported.
void ClearPreviousSkillValues() {
    ThePlayState().skillValues.fill(0);
    SkillChangeAccumulator().fill(0);
}
