#pragma once

#include <cstdint>

// The mobile who sent the help page a staff member is looking at: the world view draws it in the
// help-page hue so that the staff member finds it on screen.
inline constexpr int64_t NoPagedPlayer = -1;
inline constexpr int32_t HelpPageHue = 53;
// The help-page hue over a mobile that the shard session also marks.
inline constexpr int32_t MarkedHelpPageHue = 368;
inline constexpr int32_t SessionMarkHue = 8;

// The marked mobile's serial, or NoPagedPlayer.
int64_t PagedPlayerSerial();
// Marks another mobile, or none; the mobile that loses the mark and the one that gains it are
// redrawn.
void SetPagedPlayerSerial(int64_t serial);
// The hue forced on a mobile once the help-page rule has run, given the hue the earlier rules forced
// (-1 for none): the help-page hue for the marked mobile, the other hue unchanged.
int32_t ForcedHueWithHelpPage(uint32_t serial, int32_t forcedSoFar);
