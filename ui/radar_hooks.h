#pragma once

class Gump;

// The minimap's step of the window list's update. The game windows fill it at start-up; an empty
// hook does nothing.
struct RadarHooks {
    // The minimap's step of the window list's update: its tick and the player's blink.
    void (*updateRadar)(Gump* radar) = nullptr;
};
RadarHooks& TheRadarHooks();
