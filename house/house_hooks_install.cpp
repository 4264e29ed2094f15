#include "house/house_hooks_install.h"

#include "house/house_design_cache.h"
#include "house/house_design_display.h"
#include "house/house_designer_services.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"
#include "ui/desktop_participant.h"
#include "view/house_customising.h"
#include "world/house_designer_requests.h"

namespace {

// The house designs kept for the character, read and written with its layout.
class HouseDesignsOnTheDesktop final : public DesktopParticipant {
  public:
    std::string_view Name() const override { return "house designs"; }
    void LoadWithLayout() const override { HouseDesignCache::Load(); }
    void SaveWithLayout() const override { HouseDesignCache::Save(); }
};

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
    static const HouseDesignsOnTheDesktop desktop;
    JoinDesktop(desktop);
    HouseDesignerRequests& designer = TheHouseDesignerRequests();
    designer.currentTool = HouseDesigner::Tool;
    designer.floorZRange = HouseDesigner::GetFloorZRange;
    designer.isDesignerActive = HouseDesigner::IsActive;
    designer.canPlaceAt = HouseDesigner::CanPlaceAt;
    designer.viewHeightOffset = HouseDesigner::GetViewHeightOffset;
    HouseCustomising& view = TheHouseCustomising();
    view.tintOf = HouseDesigner::ClassifyObject;
    view.hidesObject = HouseDesigner::ShouldHideComponent;
    view.pointerMoved = [] { HouseDesigner::UpdatePreviewAtCursor(false); };
    view.pressTaken = TakeHouseDesignPress;
    view.targetTaken = TakeHouseDesignTarget;
    designer.clearValidator = ClearValidator;
    designer.addToValidator = AddToValidator;
    // A step may change the floor: what lies above hides again and the window shows the floor.
    designer.refreshAfterStep = [] {
        HouseComponents::UpdateVisibility();
        RefreshHouseDesignerGump();
    };
}
