// Services of the world view whose own code is not written yet.
#include "core/stub_trace.h"
#include "display/view_hooks.h"
#include "gfx/geometry.h"
#include "login/login_flow.h"
#include "resources/view_hooks.h"
#include "settings/option_hooks.h"
#include "ui/view_hooks.h"
#include "view/death_notice.h"
#include "view/game_screen_services.h"
#include "view/lighting_passes.h"
#include "view/object_picking.h"
#include "view/play_effects.h"
#include "view/transparency_circle.h"
#include "view/view_hooks_install.h"
#include "view/world_view_services.h"
#include "world/mobile.h"
#include "world/object_view_hooks.h"
#include "world/view_hooks.h"

#include <string>
#include <vector>

void InitWorldViewState() {}
void LoadLightData() {}
void ReleaseLightData() {}
void CreateStartupWindows() {
    OpenMainMenu();
}

void StepAlongPath() {
    RecordStubCall("StepAlongPath");
}
void ClearHighlightedObject() {}
void ResetLightLevels() {}
void TransparencyCircle::SetRadius(int) {}
void TransparencyCircle::SetCentre(int, int) {}

uint32_t ServerObjectSerialAtScreenPoint(int32_t, int32_t) {
    return 0;
}
uint32_t PopupHelpCandidateAtScreenPoint(int32_t, int32_t) {
    return 0;
}
bool WorldObjectExists(uint32_t) {
    return false;
}
bool LandTileAtScreenPoint(int32_t, int32_t, int32_t&, int32_t&) {
    return false;
}

void PlayMusic(int32_t song, int32_t, int32_t) {
    RecordStubCall("PlayMusic " + std::to_string(song));
}
void ClearAllOverheadTexts() {
    RecordStubCall("ClearAllOverheadTexts");
}

namespace {

bool IsObjectHidden(const WorldObject*) {
    return false;
}
void ComputeMobileAnimatedBounds(Mobile*) {}
bool HitTestMobile(const Mobile*, int32_t, int32_t) {
    return false;
}
bool MountIconRectOf(const Mobile*, Rect&) {
    return false;
}

void InvalidateObjectLightArea(WorldObject*) {
    RecordStubCall("InvalidateLightArea");
}
int32_t globalLightLevel = 0;
int32_t GlobalLightLevel() {
    return globalLightLevel;
}
void SetLightLevel(int32_t level) {
    globalLightLevel = level;
}

// The animation list stand-in only keeps the mobile's list place and running mark.
void AddToAnimationList(Mobile* mobile) {
    mobile->animationListPlace = 0;
}
bool RemoveFromAnimationList(Mobile* mobile, bool) {
    mobile->animationListPlace = -1;
    mobile->actionState.running = false;
    mobile->dying = false;
    return false;
}
void ForgetObject(const WorldObject*) {}
WorldObject* PickAtScreen(int32_t, int32_t, bool) {
    return nullptr;
}

} // namespace

void MonoLightingPass(const Rect&) {}
void ColouredLightingPass(const Rect&) {}
void ShowDeathNotice() {
    RecordStubCall("ShowDeathNotice");
}

void LayoutGameAreaEdges() {}

namespace {

void TickViewAnimationsStub() {}

void UpdateRoofClipHeightStub() {
    RecordStubCall("UpdateRoofClipHeight");
}

} // namespace

void InstallViewStubs() {
    ObjectViewHooks& objects = TheObjectViewHooks();
    objects.isHidden = IsObjectHidden;
    objects.computeAnimatedBounds = ComputeMobileAnimatedBounds;
    objects.hitTest = HitTestMobile;
    objects.mountIconRect = MountIconRectOf;

    WorldViewHooks& world = TheWorldViewHooks();
    world.invalidateLightArea = InvalidateObjectLightArea;
    world.globalLightLevel = GlobalLightLevel;
    world.setGlobalLightLevel = SetLightLevel;
    world.pickObjectAtScreen = PickAtScreen;
    world.forgetViewObject = ForgetObject;
    world.addToAnimationList = AddToAnimationList;
    world.removeFromAnimationList = RemoveFromAnimationList;
    OptionHooks& options = TheOptionHooks();
    options.setTransparencyCircleRadius = TransparencyCircle::SetRadius;
    options.layoutGameAreaEdges = LayoutGameAreaEdges;
    UiViewHooks& ui = TheUiViewHooks();
    ui.tickViewAnimations = TickViewAnimationsStub;
    TheWorldViewHooks().updateRoofClipHeight = UpdateRoofClipHeightStub;
}
