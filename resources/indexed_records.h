#pragma once

#include <cstdint>
#include <span>

// One 12-byte entry of an index file: where record i lies in its data file.
struct IndexEntry {
    int32_t offset; // negative: no record
    int32_t length;
    int32_t extra;
};

IndexEntry ReadIndexEntry(const uint8_t* bytes);

// The bytes of a variable-length record behind an index file, or null. Length and extra are
// written from the entry found (length 0 for a missing record); both stay untouched when a file
// is absent. The memory belongs to the data layer and stays valid until the next lookup.
const uint8_t* GetIndexedRecord(int32_t indexFileId, int32_t dataFileId, int32_t recordId, int32_t* length,
                                int32_t* extra);

// Record id of an index file's bytes in its data file's bytes, or null when the entry lies outside
// the index or points outside the data. Length and extra as for GetIndexedRecord.
const uint8_t* FindRecordInFiles(std::span<const uint8_t> index, std::span<const uint8_t> data,
                                 int32_t recordId, int32_t& length, int32_t& extra);

// Fixed-size record number id of a file (an index entry, a 196-byte map block), or null. Same
// lifetime rule.
const uint8_t* GetIndexEntry(int32_t fileId, int32_t recordId);

// 1, 2 or 3 points the next animation lookup at the anim2, anim3 or anim4 pair.
void SelectAnimFile(int32_t selector);
int32_t SelectedAnimFile();
