// Services of the world model whose own code is not written yet.
#include "core/stub_trace.h"
#include "world/world_startup.h"

#include <string>

// These do nothing and leave no trace, unlike the bodies below that call RecordStubCall.
void InitTerrainState() {}
void InitPathSearch() {}
void ReleasePathSearch() {}
void ResetMobileMarks() {}
void CreatePlacementPreview() {}
void DestroyPlacementPreview() {}

#include "world/player_services.h"
#include "world/world_update_services.h"

void UpdatePlayerWalk() {
    RecordStubCall("UpdatePlayerWalk");
}
void UpdateWorld() {
    RecordStubCall("UpdateWorld");
}
void UpdateAutoUpdateRange() {
    RecordStubCall("UpdateAutoUpdateRange");
}
void ClearMobileMarks() {}
void SetColorOutOfRange(bool) {}
void AgeKeptOverheadTexts() {
    RecordStubCall("AgeKeptOverheadTexts");
}
void SetFacet(int) {}
void ResetSessionMapValue() {}
void ResetTerrainWindow() {}
void ResetWalkState() {}
void ResetUpdateRange() {}
void EndPlacementPreview() {}

#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/mobile_marks.h"
#include "world/multi_component_list.h"
#include "world/terrain_services.h"
#include "world/walk_services.h"

// The trace carries the arguments with spaces between them, so a call with 100, 200, 5 and 1 is
// recorded as SetPlayerPosition 100 200 5 1.
void SetPlayerPosition(int32_t x, int32_t y, int32_t z, int32_t mapValue) {
    RecordStubCall("SetPlayerPosition " + std::to_string(x) + " " + std::to_string(y) + " " +
                   std::to_string(z) + " " + std::to_string(mapValue));
}
uint16_t RemapStaticForSeason(uint16_t graphic) {
    return graphic;
}
// Empty braces value-initialise the array, so the four corners are 0 and land reads as flat at
// height 0.
std::array<int32_t, 4> GetLandCornerHeights(int32_t, int32_t) {
    return {};
}
bool IsPlayerUnderRoof() {
    return false;
}
// Callers see no obstacle between any two points, whatever blocking flags they pass.
bool IsPathClear(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) {
    return true;
}

bool IsPlayerWalkRunning() {
    return false;
}
int32_t PlayerWalkFrameCounter() {
    return 0;
}
// The object's own z serves as the height on top of it; the tile's height and bridge flag play no
// part.
int32_t StaticObject::GetSurfaceZ() const {
    return z;
}
int32_t StretchedLandTile::GetSurfaceZ() const {
    return z;
}
int32_t StretchedLandTile::GetLowestZ() const {
    return z;
}
// The direction is ignored, so the edges of the tile are level with its z.
int32_t StretchedLandTile::GetEdgeZ(int32_t) const {
    return z;
}
int32_t Mobile::GetWalkDrawZ() const {
    return z;
}

MultiComponentList::MultiComponentList() = default;
MultiComponentList::~MultiComponentList() = default;
void MultiComponentList::SetKeepObjects() {}
int32_t MultiComponentList::Extent() const {
    return 0;
}

void DropMobileMark(Mobile*) {}

#include "world/object_use.h"
#include "world/update_range.h"
#include "world/walk_services.h"

bool IsFollowingMobile() {
    return false;
}
void StopFollowing() {}
void QueueWalkRequest(int, int, int) {
    RecordStubCall("QueueWalkRequest");
}
// Both outputs are written, so a caller may pass variables it has not set.
void GetViewAnchor(int32_t& x, int32_t& y) {
    x = 0;
    y = 0;
}
// The bool goes through std::to_string as an integer: range 18 with keepDesired true is recorded
// as HandleUpdateRange 18 1.
void HandleUpdateRange(int32_t range, bool keepDesired) {
    RecordStubCall("HandleUpdateRange " + std::to_string(range) + " " + std::to_string(keepDesired));
}
void SetUpdateRange(int) {
    RecordStubCall("SetUpdateRange");
}
void AdjustUpdateRange(int) {
    RecordStubCall("AdjustUpdateRange");
}
void IncreaseUpdateRange() {}
void DecreaseUpdateRange() {}
void MaximizeUpdateRange() {}
void MinimizeUpdateRange() {}
void ReportUpdateRange() {}
void ColorOutOfRangeOn() {}
void ColorOutOfRangeOff() {}
void ToggleColorOutOfRange() {}
void UseObject(DynamicObject*) {
    RecordStubCall("UseObject");
}
#include "settings/option_hooks.h"
#include "world/world_hooks_install.h"

namespace {

void UpdatePlayerWalkDrawZ() {}

} // namespace

// Gives the option hook a target that does nothing. It is a plain assignment, so it replaces
// whatever the hook held before.
void InstallWorldStubs() {
    TheOptionHooks().updatePlayerWalkDrawZ = UpdatePlayerWalkDrawZ;
}
