/*
 * Finds objects by serial, cell or screen point, and works out how high a cell reaches, starting
 * from the ground and letting visible placed objects raise it.
 */
#include "world/object_lookup.h"

#include "core/call_hook.h"
#include "resources/tile_data.h"
#include "world/player_mobile.h"
#include "world/terrain_services.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

#include <algorithm>

DynamicObject* FindObjectBySerial(uint32_t serial) {
    WorldModel& model = TheWorldModel();
    // The player is held in its own model field, so it is compared before the server object list
    // is searched.
    if (model.player != nullptr && model.player->Serial() == serial) {
        return model.player.get();
    }
    return model.serverObjects.Find(serial);
}

StaticObject* FindPlacedObjectAt(int32_t x, int32_t y, int32_t z) {
    for (StaticObject& object : TheWorldModel().placedObjects) {
        // The top is excluded: an object at z 5 with height 10 holds 5 to 14, and one of height 0
        // holds nothing.
        if (object.x == x && object.y == y && object.z <= z && z < object.z + object.GetHeight()) {
            return &object;
        }
    }
    return nullptr;
}

int32_t GroundStartHeight(const std::array<int32_t, 4>& corners, bool underRoof) {
    // Integer division drops the fraction, so corners of 5 and 8 give 6.
    return underRoof ? 0 : (corners[1] + corners[3]) / 2;
}

int32_t GetTopZAt(int32_t x, int32_t y) {
    return TopHeightFrom(x, y, GroundStartHeight(GetLandCornerHeights(x, y), IsPlayerUnderRoof()));
}

int32_t TopHeightFrom(int32_t x, int32_t y, int32_t startHeight) {
    int32_t top = startHeight;
    for (const StaticObject& object : TheWorldModel().placedObjects) {
        if (object.x == x && object.y == y && !object.IsHidden()) {
            top = std::max(top, object.z + object.Tile().height);
        }
    }
    // The -127 survives only when no visible object at the cell reaches higher.
    return top == -127 ? 0 : top;
}

WorldObject* GetObjectAtScreenPoint(int32_t x, int32_t y) {
    WorldObject* object = CallHook(&WorldViewRequests::pickObjectAtScreen, x, y, true);
    return IsValidObject(object) ? object : nullptr;
}

int32_t GetTileAnimId(const StaticObject* object) {
    return object != nullptr ? object->BaseTile().animationId : -1;
}
