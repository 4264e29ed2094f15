#include "world/world_model.h"

#include "resources/tile_data.h"
#include "world/player_mobile.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

#include <memory>

namespace {

std::unique_ptr<WorldModel> MakeModel() {
    // The registry must outlive the model's objects when the process ends without a reset.
    TheLiveObjects();
    return std::make_unique<WorldModel>();
}

std::unique_ptr<WorldModel>& ModelHolder() {
    static std::unique_ptr<WorldModel> model = MakeModel();
    return model;
}

void EndEveryObject(WorldModel& model) {
    model.player.reset();
    while (PlacementPiece* piece = model.placementPieces.Front()) {
        delete piece;
    }
    PurgeWorldObjects();
    // Each release takes the object out of the list, and a container its children with it.
    while (DynamicObject* object = model.serverObjects.Back()) {
        object->Release();
    }
    while (StaticObject* object = model.placedObjects.Back()) {
        object->Release();
    }
}

} // namespace

WorldModel& TheWorldModel() {
    return *ModelHolder();
}

void ResetWorldModel() {
    EndEveryObject(TheWorldModel());
    std::unique_ptr<WorldModel> old = std::move(ModelHolder());
    ModelHolder() = std::make_unique<WorldModel>();
    old.reset();
}

TerrainPosition& TerrainCentre() {
    return TheWorldModel().terrainCentre;
}

void InitWorldModel() {
    ResetWorldModel();
    LoadTileData();
}

void ReleaseWorldModel() {
    ResetWorldModel();
}
