#pragma once

#include <cstdint>

class RleImage;

// The art picture of an art id (land art below 0x4000, static art at graphic + 0x4000); null when
// the art file has no such record or the record is malformed.
const RleImage* GetArtEntry(int32_t artId);

// Drops the decoded pictures, after the art records changed.
void ForgetArtEntries();
