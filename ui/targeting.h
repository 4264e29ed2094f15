#pragma once

#include <cstdint>

class WorldObject;

// The target cursor that a window or the view asks the application shell for, and where a pick
// goes. The shell fills these at start-up; an empty hook does nothing or answers false, which is
// what the lower floors' own tests see.
struct Targeting {
    // Starts targeting of the kind (2: an object); the callback hears the pick, with picked false
    // when the targeting was cancelled, and targeting ends after it.
    void (*beginTargeting)(int32_t kind, void (*callback)(bool picked, uint32_t serial)) = nullptr;
    // Hands the object to the target callback when one waits; false when none waits.
    bool (*giveObjectToTargetCallback)(uint32_t serial) = nullptr;
    // Hands a picked object (or none) to the target callback a command or a window set; false when
    // no such callback waits, and the pick answers the server's own target request.
    bool (*deliverToTargetCallback)(WorldObject* object) = nullptr;
    // Ends any targeting without a pick: the waiting callback is forgotten and never hears of it.
    void (*dropTargeting)() = nullptr;
};
Targeting& TheTargeting();
