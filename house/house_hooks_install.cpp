#include "house/house_hooks_install.h"

#include "house/house_design_cache.h"
#include "house/house_design_display.h"
#include "house/house_designer_services.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"
#include "ui/desktop_hooks.h"
#include "view/house_design_view_hooks.h"
#include "world/house_hooks.h"

namespace {

void ClearValidator(HouseDesignValidator* validator) {
    if (validator != nullptr) {
        validator->Clear();
    }
}

void AddToValidator(HouseDesignValidator* validator, int32_t x, int32_t y, int32_t z, uint16_t graphic) {
    if (validator != nullptr) {
        validator->AddComponent(x, y, z, graphic);
    }
}

} // namespace

void InstallHouseHooks() {
    // The stored designs beyond a new size are let go, the oldest first.
    OnOptionChanged(&OptionValues::houseCacheSize,
                    [](const OptionChangedNote&) { HouseDesignCache::ApplySizeLimit(); });
    DesktopHooks& desktop = TheDesktopHooks();
    desktop.loadHouseDesigns = HouseDesignCache::Load;
    desktop.saveHouseDesigns = HouseDesignCache::Save;
    WorldHouseHooks& world = TheWorldHouseHooks();
    world.currentTool = HouseDesigner::Tool;
    world.floorZRange = HouseDesigner::GetFloorZRange;
    world.isDesignerActive = HouseDesigner::IsActive;
    world.canPlaceAt = HouseDesigner::CanPlaceAt;
    world.viewHeightOffset = HouseDesigner::GetViewHeightOffset;
    HouseDesignViewHooks& view = TheHouseDesignViewHooks();
    view.tintOf = HouseDesigner::ClassifyObject;
    view.hidesObject = HouseDesigner::ShouldHideComponent;
    view.pointerMoved = [] { HouseDesigner::UpdatePreviewAtCursor(false); };
    view.pressTaken = TakeHouseDesignPress;
    view.targetTaken = TakeHouseDesignTarget;
    world.clearValidator = ClearValidator;
    world.addToValidator = AddToValidator;
    // A step may change the floor: what lies above hides again and the window shows the floor.
    world.refreshAfterStep = [] {
        HouseComponents::UpdateVisibility();
        RefreshHouseDesignerGump();
    };
}
