#include "world/world_model.h"

#include "core/hook_tables.h"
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

// The model sits behind a pointer so that a reset can end every object of the old one after the new
// one is in place.
struct ModelHome {
    std::unique_ptr<WorldModel> model = MakeModel();
    void Reset() { ResetWorldModel(); }
};

std::unique_ptr<WorldModel>& ModelHolder() {
    return ContextObject<ModelHome>().model;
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
