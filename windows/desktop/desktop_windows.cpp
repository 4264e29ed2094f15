#include "windows/desktop/desktop_windows.h"

#include "ui/desktop_hooks.h"
#include "ui/gump.h"
#include "windows/character/fighting_style_gump.h"
#include "windows/character/skill_groups.h"
#include "windows/character/skills_gump.h"
#include "windows/properties/item_props_gump.h"

namespace {

Gump* OpenFightingStyle(int32_t x, int32_t y) {
    auto* window = new FightingStyleGump(x, y);
    window->Link(nullptr);
    return window;
}

bool IsOwnSkillsWindow(const Gump* window) {
    const auto* skills = gump_cast<SkillsGump>(window);
    return skills != nullptr && !skills->IsSnapshot();
}

// The property window is saved where its home icon sits while it floats beside the pointer.
void ItemPropsAnchor(const Gump* window, int32_t& x, int32_t& y) {
    const auto* props = gump_cast<ItemPropsGump>(window);
    const int32_t mode = TheItemPropsState().mode;
    const bool followsPointer = mode == ItemPropsState::FollowMouse || mode == ItemPropsState::SingleClick;
    if (const Gump* icon = props != nullptr && followsPointer ? props->Icon() : nullptr) {
        x = icon->Left();
        y = icon->Top();
    }
}

} // namespace

void InstallDesktopWindowHooks() {
    DesktopHooks& hooks = TheDesktopHooks();
    hooks.saveSkillGroups = SkillGroups::Save;
    hooks.setSkillsPendingOpen = SkillsGump::SetPendingOpen;
    hooks.isOwnSkillsWindow = IsOwnSkillsWindow;
    hooks.openFightingStyle = OpenFightingStyle;
    hooks.itemPropsAnchor = ItemPropsAnchor;
}
