#pragma once

#include <cstdint>
#include <span>

// Records that the server sends are written into the data files on disk.

// The highest record id a patch may write: ids beyond would grow an index file without bound.
inline constexpr int32_t MaxPatchedRecordId = 0xFFFF;

// Stores bytes as record id of the index/data pair; a length below 1 removes the record. A
// record not longer than the old one is written in place, a longer one appended. Gives false
// when nothing was written (ids out of range, files not on the hard disk, bytes too short).
bool WriteRecordPatch(int32_t indexFileId, int32_t dataFileId, int32_t recordId, int32_t extra,
                      std::span<const uint8_t> bytes, int32_t length);

// Stores an art record (land below 0x4000, static art above); a length field of -1 removes it.
bool PatchArtRecord(std::span<const uint8_t> bytes, int32_t artId, int32_t lengthField, int32_t extra);

// The length an art record of these bytes is stored with, or -1 when the bytes cannot hold it.
int32_t ArtRecordLength(std::span<const uint8_t> bytes, int32_t artId);
