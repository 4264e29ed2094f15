#pragma once

class Gump;

// A name plate follows its object. The view fills it at start-up; an empty hook does nothing.
struct NamePlateHooks {
    // A name plate moves above its object again, or goes when the object is gone or off screen.
    void (*namePlateFollowObject)(Gump* namePlate) = nullptr;
};
NamePlateHooks& TheNamePlateHooks();
