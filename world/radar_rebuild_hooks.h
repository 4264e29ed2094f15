#pragma once

// The player's surroundings changed: the minimap rebuilds. The game windows fill it at start-up; an
// empty hook does nothing.
struct RadarRebuildHooks {
    // The minimap rebuilds around the player when it is open.
    void (*rebuildRadar)() = nullptr;
};
RadarRebuildHooks& TheRadarRebuildHooks();
