/*
 * Reads multi records from the data file or in network order, and hangs the resulting statics on a
 * DynamicObject. SetMulti takes a multi id, builds the components when there is no fitting list,
 * moves the object and then its components. ApplyDesignComponents replaces the list with a given
 * design instead. In both, the first record only sets the object's own graphic and hue, and later
 * ones can become statics.
 */
#include "world/multis.h"

#include "core/little_endian.h"
#include "core/report.h"
#include "net/wire_order.h"
#include "resources/indexed_records.h"
#include "world/dynamic_object.h"
#include "world/multi_component_list.h"

#include <memory>

namespace {

MultiComponentRecord ReadFileRecord(const uint8_t* bytes) {
    return {ReadU16Le(bytes), ReadI16Le(bytes + 2), ReadI16Le(bytes + 4), ReadI16Le(bytes + 6),
            ReadU32Le(bytes + 8)};
}

// An index entry that names a record the data file does not hold.
bool PointsOutsideTheData(int32_t multiId) {
    // Asked only after the record lookup has failed, to tell a wrong index entry from a multi that
    // has none.
    const uint8_t* entryBytes = GetIndexEntry(MultiIndexFileId, multiId);
    if (entryBytes == nullptr) {
        return false;
    }
    const IndexEntry entry = ReadIndexEntry(entryBytes);
    return entry.offset >= 0 && entry.length > 0;
}

} // namespace

std::vector<MultiComponentRecord> LoadMultiComponents(int32_t multiId) {
    int32_t length = 0;
    int32_t extra = 0;
    const uint8_t* bytes = GetIndexedRecord(MultiIndexFileId, MultiDataFileId, multiId, &length, &extra);
    if (bytes == nullptr) {
        if (PointsOutsideTheData(multiId)) {
            ReportError("Multi %d: its index entry points outside the multi data.\n", multiId);
        }
        return {};
    }
    if (length <= 0) {
        return {};
    }
    return ParseMultiRecord(multiId, {bytes, static_cast<size_t>(length)});
}

std::vector<MultiComponentRecord> ParseMultiRecord(int32_t multiId, std::span<const uint8_t> record) {
    // A record is taken whole or not at all: 30 bytes give an error and no components, where
    // ParseNetworkMultiComponents would read two and ignore the last 6 bytes.
    if (record.size() % MultiComponentRecordSize != 0) {
        ReportError("Multi %d: a record of %zu bytes does not hold whole components.\n", multiId,
                    record.size());
        return {};
    }
    const size_t count = record.size() / MultiComponentRecordSize;
    if (count > MaxMultiComponents) {
        ReportError("Multi %d: %zu components are more than a multi can have.\n", multiId, count);
        return {};
    }
    std::vector<MultiComponentRecord> records;
    records.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        records.push_back(ReadFileRecord(record.data() + i * MultiComponentRecordSize));
    }
    return records;
}

std::vector<MultiComponentRecord> ParseNetworkMultiComponents(std::span<const uint8_t> data) {
    std::vector<MultiComponentRecord> records;
    // Too many components are cut at MaxMultiComponents here, not refused as in ParseMultiRecord.
    const size_t count = std::min(data.size() / MultiComponentRecordSize, MaxMultiComponents);
    records.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* bytes = data.data() + i * MultiComponentRecordSize;
        records.push_back({ReadWireUInt16(bytes), static_cast<int16_t>(ReadWireUInt16(bytes + 2)),
                           static_cast<int16_t>(ReadWireUInt16(bytes + 4)),
                           static_cast<int16_t>(ReadWireUInt16(bytes + 6)), ReadWireUInt32(bytes + 8)});
    }
    return records;
}

bool BuildMultiComponents(int32_t multiId, DynamicObject* object) {
    const std::vector<MultiComponentRecord> records = LoadMultiComponents(multiId);
    // Without records no list is made, which SetMulti takes as the sign to move the object alone.
    if (records.empty()) {
        return false;
    }
    object->multiComponents = std::make_unique<MultiComponentList>(multiId);
    object->multiComponents->SetPlaced(true);
    for (size_t i = 0; i < records.size(); ++i) {
        const MultiComponentRecord& record = records[i];
        object->AddMultiComponent(record.x, record.y, record.z, record.graphic, i == 0, record.flags, 0);
    }
    // The components have not been given a world position yet, so the list must end unplaced;
    // otherwise SetMulti could take its early return and leave them out of the world.
    object->multiComponents->SetPlaced(false);
    return true;
}

void DynamicObject::AddMultiComponent(int16_t offsetX, int16_t offsetY, int16_t offsetZ,
                                      uint16_t componentGraphic, bool first, uint32_t kind,
                                      uint16_t componentHue) {
    // The first record works without a component list and whatever its kind, since it changes only
    // the object itself.
    if (first) {
        SetGraphicFromTile(componentGraphic);
        hue = componentHue;
        drawHue = componentHue;
        return;
    }
    if (kind != 1 || multiComponents == nullptr) {
        return;
    }
    StaticObject* component = NewStaticObject(componentGraphic);
    component->hue = componentHue;
    component->drawHue = componentHue;
    component->MarkMultiComponent();
    multiComponents->Append(component, offsetX, offsetY, offsetZ);
}

void DynamicObject::MoveMulti() {
    if (multiComponents != nullptr) {
        multiComponents->MoveAll(x, y, z);
    }
}

void DynamicObject::SetMulti(int32_t atX, int32_t atY, int32_t atZ, int32_t newMultiId) {
    multiId = newMultiId;
    // A list with the same id is kept, so a design applied earlier survives a repeated SetMulti
    // with that id.
    if (multiComponents != nullptr && multiComponents->MultiId() != multiId) {
        multiComponents.reset();
    }
    if (multiComponents == nullptr) {
        BuildMultiComponents(multiId, this);
    }
    if (multiComponents == nullptr) {
        MoveTo(atX, atY, atZ);
        return;
    }
    // All of these must hold to skip the move: placed components, an object in its cell and not
    // detached, and the same position.
    if (multiComponents->IsPlaced() && inCell && !detached && x == atX && y == atY && z == atZ) {
        return;
    }
    // The object moves first, because MoveMulti reads its x, y and z to place the components.
    MoveTo(atX, atY, atZ);
    MoveMulti();
}

void DynamicObject::ApplyDesignComponents(std::span<const HouseDesignComponent> components) {
    // The id is read before the assignment below destroys the old list, and the new list carries
    // it on.
    const int32_t designedMulti = multiComponents != nullptr ? multiComponents->MultiId() : multiId;
    multiComponents = std::make_unique<MultiComponentList>(designedMulti);
    for (size_t i = 0; i < components.size(); ++i) {
        const HouseDesignComponent& component = components[i];
        AddMultiComponent(component.x, component.y, component.z, component.graphic, i == 0, 1, component.hue);
    }
    MoveTo(x, y, z);
    MoveMulti();
}
