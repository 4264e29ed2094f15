#pragma once

#include <cstdint>

class RleImage;

// The art picture of an art id (land art below 0x4000, static art at graphic + 0x4000); null when
// the art file has no such record or the record is malformed. GetArtEntry is for pictures about to be
// shown and reports a missing record; FindArtEntry only asks.
const RleImage* GetArtEntry(int32_t artId);
const RleImage* FindArtEntry(int32_t artId);

// Drops the decoded pictures, after the art records changed.
void ForgetArtEntries();
