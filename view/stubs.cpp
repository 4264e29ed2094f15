// Services of the world view whose own code is not written yet.
#include "core/stub_trace.h"
#include "view/world_view_services.h"

void LoadPalette() {}
void ReleasePalette() {}
void ClearWorldGrid() {}
void InitWorldViewState() {}
void InitWeather() {}
void ReleaseWeather() {}
void LoadLightData() {}
void ReleaseLightData() {}
void CreateStartupWindows() {}

#include "view/game_screen_services.h"
#include "view/transparency_circle.h"

void StepAlongPath() {
    RecordStubCall("StepAlongPath");
}
void UpdateWeather() {
    RecordStubCall("UpdateWeather");
}
void SetViewSize(int, int) {}
void LayoutGameAreaEdges() {}
void ClearHighlightedObject() {}
void ResetWorldViewScroll() {}
void ResetLightLevels() {}
void TransparencyCircle::SetRadius(int) {}
void TransparencyCircle::SetCentre(int, int) {}

#include "display/view_hooks.h"
#include "resources/view_hooks.h"
#include "view/view_hooks_install.h"

namespace {
namespace stub {

int GetViewWidth() {
    return 640;
}
int GetViewHeight() {
    return 480;
}
void InvalidateLandTilesWithGraphic(int32_t) {}
void RefreshObjectsWithGraphic(int32_t) {}
void RequestFullRedraw() {
    RecordStubCall("RequestFullRedraw");
}
void ClearFullRedrawPending() {}

} // namespace stub
} // namespace

void InstallViewStubs() {
    DisplayViewHooks& display = TheDisplayViewHooks();
    display.requestFullRedraw = stub::RequestFullRedraw;
    display.clearFullRedrawPending = stub::ClearFullRedrawPending;
    display.viewWidth = stub::GetViewWidth;
    display.viewHeight = stub::GetViewHeight;
    ResourcesViewHooks& resources = TheResourcesViewHooks();
    resources.invalidateLandTilesWithGraphic = stub::InvalidateLandTilesWithGraphic;
    resources.refreshObjectsWithGraphic = stub::RefreshObjectsWithGraphic;
}

#include "view/object_picking.h"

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

#include "view/animation_list.h"
#include "view/effect_sequence.h"
#include "view/light_level.h"
#include "view/screen_picking.h"
#include "view/world_invalidation.h"
#include "view/world_view_links.h"
#include "world/land_tiles.h"
#include "world/mobile.h"

// The grid stand-in only keeps the in-cell mark, which the world model reads.
void WorldObject::Draw() {}
void WorldObject::ComputeBounds() {}
void WorldObject::AddToGrid() {
    inCell = true;
}
void WorldObject::RemoveFromGrid() {
    inCell = false;
}
bool WorldObject::IsHidden() const {
    return false;
}
void LandTile::Init(uint16_t tileGraphic, int16_t atX, int16_t atY, int16_t atZ) {
    graphic = tileGraphic;
    x = atX;
    y = atY;
    z = atZ;
}
void StretchedLandTile::Init(uint16_t tileGraphic, int16_t atX, int16_t atY, int16_t atZ,
                             const std::array<int32_t, 4>& corners) {
    graphic = tileGraphic;
    x = atX;
    y = atY;
    z = atZ;
    cornerHeights = corners;
}
void DynamicObject::GetOverheadAnchor(int32_t& anchorX, int32_t& anchorY) const {
    anchorX = 0;
    anchorY = 0;
}
void Mobile::ComputeAnimatedBounds() {}
bool Mobile::HitTest(int32_t, int32_t) const {
    return false;
}
bool Mobile::GetMountIconRect(ScreenRect&) const {
    return false;
}

void InvalidateWorldObject(WorldObject*) {}
void InvalidateLightArea(WorldObject*) {
    RecordStubCall("InvalidateLightArea");
}
namespace {
int32_t globalLightLevel = 0;
} // namespace
int32_t GetGlobalLightLevel() {
    return globalLightLevel;
}
void SetGlobalLightLevel(int32_t level) {
    globalLightLevel = level;
}

// The animation list stand-in only keeps the mobile's list place and running mark.
void AnimationList::Add(Mobile* mobile) {
    mobile->animationListPlace = 0;
}
bool AnimationList::Remove(Mobile* mobile, bool) {
    mobile->animationListPlace = -1;
    mobile->actionState.running = false;
    mobile->dying = false;
    return false;
}
bool IsEffectSequenceOpen() {
    return false;
}
void AppendToEffectSequence(uint8_t, std::span<const uint8_t>) {}
void RemoveEffectsBoundTo(const WorldObject*) {}
void ForgetViewObject(const WorldObject*) {}
WorldObject* PickObjectAtScreen(int32_t, int32_t, bool) {
    return nullptr;
}

#include "view/name_plate_gump.h"

void NamePlateGump::FollowObject() {}
void ResetViewBackground() {}
void TickViewAnimations() {}
std::vector<std::pair<uint32_t, Gump*>> MakeNamePlatesInView() {
    return {};
}
