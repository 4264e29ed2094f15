#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class StaticObject;

// A mobile that died and the corpse that will show it once its death action ends.
struct DeathRecord {
    uint32_t corpseSerial = 0;
    // With bit 0x80000000 set while the mobile dies.
    uint32_t mobileSerial = 0;
    int32_t direction = 0;
    int32_t forward = 0;
};

// The records grow with the server's death packets; past this many the oldest is dropped.
inline constexpr size_t MaxDeathRecords = 1024;
using DeathRecords = std::vector<DeathRecord>;

// The index of the record already held for the corpse, else the new count.
int32_t AddDeathRecord(uint32_t corpseSerial, uint32_t mobileSerial, int32_t direction, int32_t forward);
// The corpse of the first record of the mobile, or null.
StaticObject* FindDeathRecord(uint32_t mobileSerial);
bool IsDeathRecordPending(uint32_t corpseSerial, uint32_t mobileSerial);
// Removes the matching records and turns their corpses; unless keepMobile, releases the mobile.
void ResolveDeathRecord(uint32_t corpseSerial, uint32_t mobileSerial, bool keepMobile);
