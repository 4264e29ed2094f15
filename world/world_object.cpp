/*
 * Gives world objects their default behaviour and the way they end. Release follows the origin:
 * heap objects are destroyed, others go through ReturnToPool, which pooled classes override.
 * Bounds and hiding are asked of the view through hooks, while filing goes to the cell grid.
 */
#include "world/world_object.h"

#include "core/call_hook.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/terrain_services.h"
#include "world/world_grid.h"
#include "world/world_model.h"

#include <cstdlib>

WorldObject::~WorldObject() {
    if (inCell) {
        // Derived parts are already gone here, so the removal that runs is this class's own.
        WorldObject::RemoveFromGrid();
    }
}

void WorldObject::Release() {
    if (origin_ == ObjectOrigin::Heap) {
        Destroy();
    } else {
        ReturnToPool();
    }
}

void WorldObject::ReturnToPool() {
    Destroy();
}

void WorldObject::ComputeBounds() {
    CallHook(&ObjectViewRequests::computeBounds, this);
}

void WorldObject::AddToGrid() {
    AddObjectToGrid(this);
}

void WorldObject::RemoveFromGrid() {
    RemoveObjectFromGrid(this);
}

bool WorldObject::IsHidden() const {
    return CallHook(&ObjectViewRequests::isHidden, this);
}

int32_t WorldObject::GetEdgeZ(int32_t) const {
    return z;
}

bool WorldObject::IsWithin(int32_t range, int32_t atX, int32_t atY) const {
    // The range is an inclusive square: range 2 around x 100 accepts 98 to 102.
    return std::abs(atX - x) <= range && std::abs(atY - y) <= range;
}

bool WorldObject::IsInRange(int32_t range) const {
    const TerrainPosition& centre = TerrainCentre();
    return IsWithin(range, centre.x, centre.y);
}

bool WorldObject::IsInUpdateRange() const {
    const PlayerMobile* player = ThePlayer();
    return IsInRange(player != nullptr ? player->updateRange : PlayerMobile::DefaultUpdateRange);
}
