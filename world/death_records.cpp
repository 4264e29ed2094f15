/*
 * Keeps the list that pairs a dying mobile with its corpse, held in the world model.
 * AddDeathRecord appends a pair, the two queries look it up, and ResolveDeathRecord removes it,
 * sets the corpse's final direction and, unless told otherwise, releases the mobile.
 */
#include "world/death_records.h"

#include "world/container.h"
#include "world/object_lookup.h"
#include "world/world_model.h"

#include <algorithm>

int32_t AddDeathRecord(uint32_t corpseSerial, uint32_t mobileSerial, int32_t direction, int32_t forward) {
    DeathRecords& records = TheWorldModel().deathRecords;
    const auto same = std::find_if(records.begin(), records.end(), [corpseSerial](const DeathRecord& record) {
        return record.corpseSerial == corpseSerial;
    });
    // A corpse has one record at most; a repeated call leaves the first unchanged.
    if (same != records.end()) {
        return static_cast<int32_t>(same - records.begin());
    }
    // New records go to the back, so the front one dropped here is the oldest.
    if (records.size() >= MaxDeathRecords) {
        records.erase(records.begin());
    }
    records.push_back({corpseSerial, mobileSerial, direction, forward});
    return static_cast<int32_t>(records.size());
}

// Gives the corpse, not the record; a corpse that the serial lookup does not find gives null as
// well.
StaticObject* FindDeathRecord(uint32_t mobileSerial) {
    for (const DeathRecord& record : TheWorldModel().deathRecords) {
        if (record.mobileSerial == mobileSerial) {
            return FindObjectBySerial(record.corpseSerial);
        }
    }
    return nullptr;
}

bool IsDeathRecordPending(uint32_t corpseSerial, uint32_t mobileSerial) {
    const DeathRecords& records = TheWorldModel().deathRecords;
    return std::any_of(records.begin(), records.end(), [&](const DeathRecord& record) {
        return record.corpseSerial == corpseSerial || record.mobileSerial == mobileSerial;
    });
}

void ResolveDeathRecord(uint32_t corpseSerial, uint32_t mobileSerial, bool keepMobile) {
    DeathRecords& records = TheWorldModel().deathRecords;
    uint32_t releasedMobile = mobileSerial;
    for (size_t i = 0; i < records.size();) {
        if (records[i].corpseSerial != corpseSerial && records[i].mobileSerial != mobileSerial) {
            ++i;
            continue;
        }
        // Copied before the erase, which invalidates the element. The index stays put because the
        // next record moves into its place.
        const DeathRecord removed = records[i];
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
        // From here on both serials come from the removed record, so a caller that matched by
        // corpse alone still gets the right mobile released.
        corpseSerial = removed.corpseSerial;
        mobileSerial = removed.mobileSerial;
        releasedMobile = removed.mobileSerial;
        StaticObject* corpse = FindObjectBySerial(removed.corpseSerial);
        if (corpse != nullptr && corpse->IsCorpse()) {
            // The low three bits hold the direction and 0x80 marks a fall that is not forward:
            // direction 3 gives 0x03 with forward set, 0x83 without.
            corpse->direction = static_cast<uint8_t>((removed.direction & 7) | (removed.forward ? 0 : 0x80));
            if (corpse->inCell) {
                corpse->RemoveFromGrid();
                corpse->AddToGrid();
            }
        }
    }
    // Runs even when no record matched, and then releases the mobile passed in.
    if (!keepMobile) {
        if (DynamicObject* mobile = FindObjectBySerial(releasedMobile)) {
            mobile->Release();
        }
    }
}
