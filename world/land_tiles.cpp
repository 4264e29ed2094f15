/*
 * Takes flat and stretched land tiles from their pools in the world model, fills them in and gives
 * them back. A tile is marked with its pool as origin when taken, and leaves the map grid before
 * it returns.
 */
#include "world/land_tiles.h"

#include "core/call_hook.h"
#include "world/object_view_requests.h"
#include "world/world_model.h"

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
    // Runs last because the view works from the tile itself: graphic, position and corners must
    // already be set.
    CallHook(&ObjectViewRequests::prepareStretchedLandTile, this);
}

LandTile* NewLandTile(uint16_t graphic, MapPosition position) {
    LandTile* tile = TheWorldModel().landTilePool.Take();
    tile->SetOrigin(ObjectOrigin::LandTilePool);
    tile->Init(graphic, position.x, position.y, position.z);
    return tile;
}

StretchedLandTile* NewStretchedLandTile(uint16_t graphic, MapPosition position,
                                        const std::array<int32_t, 4>& corners) {
    StretchedLandTile* tile = TheWorldModel().stretchedLandTilePool.Take();
    tile->SetOrigin(ObjectOrigin::StretchedLandTilePool);
    tile->Init(graphic, position.x, position.y, position.z, corners);
    return tile;
}

void LandTile::ReturnToPool() {
    // A tile still in a cell must be unlinked first, or the grid would keep pointing at a tile the
    // pool can hand out again.
    if (inCell) {
        RemoveFromGrid();
    }
    TheWorldModel().landTilePool.Return(this);
}

void StretchedLandTile::ReturnToPool() {
    // Same order as for flat tiles, but the tile goes back to the stretched pool, whose objects
    // are of another type.
    if (inCell) {
        RemoveFromGrid();
    }
    TheWorldModel().stretchedLandTilePool.Return(this);
}
