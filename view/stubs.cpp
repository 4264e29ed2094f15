// Services of the world view whose own code is not written yet.
#include "core/stub_trace.h"
#include "display/view_hooks.h"
#include "gfx/geometry.h"
#include "resources/view_hooks.h"
#include "settings/option_hooks.h"
#include "ui/view_hooks.h"
#include "view/death_notice.h"
#include "view/game_screen_services.h"
#include "view/lighting_passes.h"
#include "view/name_plate_gump.h"
#include "view/play_effects.h"
#include "view/server_effects.h"
#include "view/transparency_circle.h"
#include "view/view_hooks_install.h"
#include "view/world_view_services.h"
#include "world/mobile.h"
#include "world/object_view_hooks.h"
#include "world/view_hooks.h"

#include <string>
#include <vector>

void InitWorldViewState() {}
void InitWeather() {}
void ReleaseWeather() {}
void LoadLightData() {}
void ReleaseLightData() {}

void UpdateWeather() {
    RecordStubCall("UpdateWeather");
}
void ResetLightLevels() {}
void TransparencyCircle::SetRadius(int) {}
void TransparencyCircle::SetCentre(int, int) {}

void CreateMovingEffectObjToObj(uint16_t graphic, WorldObject*, WorldObject*, int32_t, int32_t, int32_t) {
    RecordStubCall("CreateMovingEffectObjToObj " + std::to_string(graphic));
}
void CreateMovingEffectObjToLoc(uint16_t graphic, WorldObject*, EffectPoint, int32_t, int32_t, int32_t) {
    RecordStubCall("CreateMovingEffectObjToLoc " + std::to_string(graphic));
}
void CreateMovingEffectLocToObj(uint16_t graphic, EffectPoint, WorldObject*, int32_t, int32_t, int32_t) {
    RecordStubCall("CreateMovingEffectLocToObj " + std::to_string(graphic));
}
void CreateMovingEffectLocToLoc(uint16_t graphic, EffectPoint, EffectPoint, int32_t, int32_t, int32_t) {
    RecordStubCall("CreateMovingEffectLocToLoc " + std::to_string(graphic));
}
void StopWeather() {
    RecordStubCall("StopWeather");
}
void PlayMusic(int32_t song, int32_t, int32_t) {
    RecordStubCall("PlayMusic " + std::to_string(song));
}
void CreateGraphicalEffectShort(const GraphicalEffectRequest& effect) {
    RecordStubCall("CreateGraphicalEffectShort " + std::to_string(effect.type) + " " +
                   std::to_string(effect.graphic) + " " + std::to_string(effect.source != nullptr) + " " +
                   std::to_string(effect.target != nullptr));
}
void CreateGraphicalEffect(const GraphicalEffectRequest& effect, uint32_t hue, uint32_t renderMode) {
    RecordStubCall("CreateGraphicalEffect " + std::to_string(effect.type) + " " +
                   std::to_string(effect.graphic) + " " + std::to_string(hue) + " " +
                   std::to_string(renderMode));
}
void HandleWeather(uint8_t type, uint8_t count, uint8_t temperature) {
    RecordStubCall("HandleWeather " + std::to_string(type) + " " + std::to_string(count) + " " +
                   std::to_string(temperature));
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
// The sequence stand-in keeps only whether one is open, which the packets that fill it read.
bool sequenceOpen = false;
bool IsSequenceOpen() {
    return sequenceOpen;
}
void AppendToSequence(uint8_t typeCode, std::span<const uint8_t> record) {
    RecordStubCall("AppendToEffectSequence " + std::to_string(typeCode) + " " +
                   std::to_string(record.size()));
}
void RemoveEffectsOf(const WorldObject*) {}

} // namespace

void OpenEffectSequence() {
    sequenceOpen = true;
    RecordStubCall("OpenEffectSequence");
}
void CloseEffectSequence(uint8_t flag) {
    sequenceOpen = false;
    RecordStubCall("CloseEffectSequence " + std::to_string(flag));
}

void NamePlateGump::FollowObject() {}

void MonoLightingPass(const Rect&) {}
void ColouredLightingPass(const Rect&) {}
void ShowDeathNotice() {
    RecordStubCall("ShowDeathNotice");
}

namespace {

void TickViewAnimationsStub() {}
std::vector<std::pair<uint32_t, Gump*>> MakeNamePlatesInViewStub() {
    return {};
}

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
    world.removeEffectsBoundTo = RemoveEffectsOf;
    world.isEffectSequenceOpen = IsSequenceOpen;
    world.appendToEffectSequence = AppendToSequence;
    world.addToAnimationList = AddToAnimationList;
    world.removeFromAnimationList = RemoveFromAnimationList;
    OptionHooks& options = TheOptionHooks();
    options.setTransparencyCircleRadius = TransparencyCircle::SetRadius;
    UiViewHooks& ui = TheUiViewHooks();
    ui.tickViewAnimations = TickViewAnimationsStub;
    ui.makeNamePlatesInView = MakeNamePlatesInViewStub;
    TheWorldViewHooks().updateRoofClipHeight = UpdateRoofClipHeightStub;
}
