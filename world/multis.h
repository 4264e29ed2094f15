#pragma once

#include "world/multi_records.h"

#include <cstdint>
#include <span>
#include <vector>

class DynamicObject;

inline constexpr int32_t MultiIndexFileId = 13;
inline constexpr int32_t MultiDataFileId = 14;
// More components than any building has; a record claiming more is damage.
inline constexpr size_t MaxMultiComponents = 16384;

// The records of a multi from the multi data file. Empty when the multi has no record, and when
// its record is damaged (not whole records, too many, or outside the data file), which is
// reported.
std::vector<MultiComponentRecord> LoadMultiComponents(int32_t multiId);
// The components of one record of the multi data file; a damaged record is reported under the multi's
// id and gives none.
std::vector<MultiComponentRecord> ParseMultiRecord(int32_t multiId, std::span<const uint8_t> record);

// Gives the object a new component list of the multi: record 0 becomes the object's own graphic,
// records of kind 1 become component statics. False when the multi has no records.
bool BuildMultiComponents(int32_t multiId, DynamicObject* object);

// The big-endian 12-byte records of an edit-server packet in host order; a partial record at the
// end is ignored.
std::vector<MultiComponentRecord> ParseNetworkMultiComponents(std::span<const uint8_t> data);
