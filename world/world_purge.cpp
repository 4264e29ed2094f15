#include "world/multi_component_list.h"
#include "world/player_mobile.h"
#include "world/world_model.h"
#include "world/world_update_services.h"

#include <vector>

void PurgeWorldObjects() {
    WorldModel& model = TheWorldModel();
    if (PlayerMobile* player = model.player.get()) {
        if (!player->detached) {
            player->RemoveFromWorld();
        }
        for (int32_t slot = 0; slot <= Layer::Mount; ++slot) {
            if (DynamicObject* item = player->layers[static_cast<size_t>(slot)]) {
                item->Release();
            }
        }
    }
    // A release can end other placed objects (children, multi components), so the walk works on
    // handles taken first, oldest first.
    std::vector<Weak<StaticObject>> placed;
    placed.reserve(model.placedObjects.Size());
    for (StaticObject* object = model.placedObjects.Back(); object != nullptr;
         object = PlacedObjectList::Previous(*object)) {
        placed.emplace_back(object);
    }
    for (const Weak<StaticObject>& handle : placed) {
        StaticObject* object = handle.Get();
        if (object == nullptr || object == model.player.get() || !model.placedObjects.Contains(*object)) {
            continue;
        }
        if (object->IsTransient()) {
            auto* serverObject = static_cast<DynamicObject*>(object);
            if (serverObject->multiComponents != nullptr) {
                serverObject->multiComponents->SetKeepObjects(true);
            }
        }
        object->Release();
    }
    // Components away from the player are in no placed list; the walk above never met them.
    while (StaticObject* component = model.multiComponentObjects.Front()) {
        component->Release();
    }
}
