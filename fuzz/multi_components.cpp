// Multi components from the multi data file and from the edit-server packet, built as a house's
// components, moved and trimmed to the update range.
#include "world/dynamic_object.h"
#include "world/multis.h"
#include "world/object_updates.h"
#include "world/world_model.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    ResetWorldModel();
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
    TrimObjectsToUpdateRange();
    house->Release();
    ResetWorldModel();
    return 0;
}
