#pragma once

#include <cstdint>

// What the floors above the game windows are told when a property list arrives: a window there
// that shows the object (the mahjong table names its players) redraws with the new name.
struct PropertyListHooks {
    void (*propertyListArrived)(uint32_t serial) = nullptr;
};

// Filled by the floors above at start-up.
PropertyListHooks& ThePropertyListHooks();
