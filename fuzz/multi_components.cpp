// Multi components from the multi data file and from the edit-server packet, built as a house's
// components, moved and trimmed to the update range.
#include "core/live_objects.h"
#include "world/dynamic_object.h"
#include "world/multis.h"
#include "world/object_updates.h"
#include "world/world_model.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// Whether every object the input made went back to its pool.
bool WorldIsEmpty() {
    const WorldModel& model = TheWorldModel();
    return model.staticPool.LiveCount() == 0 && model.serverObjectPool.LiveCount() == 0 &&
           model.landTilePool.LiveCount() == 0 && model.stretchedLandTilePool.LiveCount() == 0;
}

} // namespace

// The model is replaced only when an input left objects behind: a new model makes its pools' blocks
// again, which cost far more than the input itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool fresh = (ResetWorldModel(), true);
    static_cast<void>(fresh);
    const std::span<const uint8_t> bytes(data, size);
    std::vector<MultiComponentRecord> records = ParseMultiRecord(1, bytes);
    const std::vector<MultiComponentRecord> fromNetwork = ParseNetworkMultiComponents(bytes);
    records.insert(records.end(), fromNetwork.begin(), fromNetwork.end());
    std::vector<HouseDesignComponent> design;
    for (const MultiComponentRecord& record : records) {
        design.push_back({record.graphic, static_cast<uint16_t>(record.flags), record.x, record.y, record.z});
    }
    DynamicObject* house = NewDynamicObject(0x40000001u, 1, 0);
    house->PlaceAt(100, 100, 0);
    house->ApplyDesignComponents(design);
    for (const MultiComponentRecord& record : records) {
        house->SetMulti(100 + record.x, 100 + record.y, record.z, 1);
    }
    const Weak<DynamicObject> handle(house);
    TrimObjectsToUpdateRange();
    if (DynamicObject* kept = handle.Get()) {
        kept->Release();
    }
    if (!WorldIsEmpty()) {
        ResetWorldModel();
    }
    return 0;
}
