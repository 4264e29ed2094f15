/*
 * Fills the desktop's hook table with functions of the skills and fighting-style windows, so that
 * the desktop reaches them through pointers alone.
 */
#include "windows/desktop_windows.h"

#include "ui/desktop_hooks.h"
#include "ui/gump.h"
#include "windows/fighting_style_gump.h"
#include "windows/skill_groups.h"
#include "windows/skills_gump.h"

namespace {

Gump* OpenFightingStyle(int32_t x, int32_t y) {
    auto* window = new FightingStyleGump(x, y);
    window->Link(nullptr);
    return window;
}

bool IsOwnSkillsWindow(const Gump* window) {
    const auto* skills = gump_cast<SkillsGump>(window);
    // A snapshot is a SkillsGump too, so the kind alone does not settle the question.
    return skills != nullptr && !skills->IsSnapshot();
}

} // namespace

void InstallDesktopWindowHooks() {
    DesktopHooks& hooks = TheDesktopHooks();
    hooks.saveSkillGroups = SkillGroups::Save;
    hooks.setSkillsPendingOpen = SkillsGump::SetPendingOpen;
    hooks.isOwnSkillsWindow = IsOwnSkillsWindow;
    hooks.openFightingStyle = OpenFightingStyle;
}
