// Services of the world model whose own code is not written yet.
#include "core/stub_trace.h"
#include "resources/facets.h"
#include "settings/option_hooks.h"
#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/player_services.h"
#include "world/terrain_services.h"
#include "world/walk_services.h"
#include "world/world_hooks_install.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

void InitTerrainState() {}
void InitPathSearch() {}
void ReleasePathSearch() {}

void UpdatePlayerWalk() {
    RecordStubCall("UpdatePlayerWalk");
}
void SetFacet(int) {}
void ResetSessionMapValue() {}
void ResetTerrainWindow() {}
void ResetWalkState() {}

uint16_t RemapStaticForSeason(uint16_t graphic) {
    return graphic;
}
std::array<int32_t, 4> GetLandCornerHeights(int32_t, int32_t) {
    return {};
}
bool IsPlayerUnderRoof() {
    return false;
}
bool IsPathClear(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) {
    return true;
}
MapSize TerrainMapSize() {
    return {Facet::GetMapWidth(0), Facet::GetMapHeight(0)};
}

bool IsPlayerWalkRunning() {
    return false;
}
int32_t PlayerWalkFrameCounter() {
    return 0;
}
void AdvancePlayerWalkFrameCounter() {}
int32_t StaticObject::GetSurfaceZ() const {
    return z;
}
int32_t StretchedLandTile::GetSurfaceZ() const {
    return z;
}
int32_t StretchedLandTile::GetLowestZ() const {
    return z;
}
int32_t StretchedLandTile::GetEdgeZ(int32_t) const {
    return z;
}
int32_t Mobile::GetWalkDrawZ() const {
    return z;
}

bool IsFollowingMobile() {
    return false;
}
void StopFollowing() {}
void QueueWalkRequest(int, int, int) {
    RecordStubCall("QueueWalkRequest");
}
void GetViewAnchor(int32_t& x, int32_t& y) {
    x = 0;
    y = 0;
}
bool StartFollowPath(int32_t, int32_t, int32_t) {
    RecordStubCall("StartFollowPath");
    return false;
}
bool AreWalkRequestsPending() {
    return false;
}
uint32_t LastWalkRequestTick() {
    return 0;
}

namespace {

void UpdatePlayerWalkDrawZ() {}

} // namespace

void InstallWorldStubs() {
    TheOptionHooks().updatePlayerWalkDrawZ = UpdatePlayerWalkDrawZ;
}
