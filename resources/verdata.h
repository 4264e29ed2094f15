#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The patch overlay "verdata.mul": records that replace or delete records of the data files,
// and whole tables (animated tiles, hues, ASCII fonts) replaced at load.
struct OverlayRecord {
    int32_t offset;
    int32_t length;
    int32_t extra;
    // The record's bytes inside the overlay file (empty for a deletion).
    const uint8_t* bytes;
};

inline constexpr int32_t OverlayAnimDataFileId = 51;
inline constexpr int32_t OverlayHueFileId = 52;
inline constexpr int32_t OverlayFontFileId = 53;

// The preference "UseVerData" (on when absent); the preferences reader sets it before LoadVerdata.
void SetUseVerData(bool enabled);
bool UseVerData();

// Reads the overlay at start-up; nothing happens while it is off.
void LoadVerdata();
// Builds the overlay from an overlay file's bytes, which must stay valid while it is used.
void ApplyVerdata(std::span<const uint8_t> bytes);
void ClearVerdata();
// Whether an overlay is loaded and on.
bool IsVerdataActive();
// The overlay's record for (file id, record id), the later of two entries winning.
std::optional<OverlayRecord> FindOverlayRecord(int32_t fileId, int32_t recordId);
