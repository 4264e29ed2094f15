#pragma once

#include <cstdint>

// What the window framework asks of the application shell. The shell fills these at start-up; an
// empty hook does nothing, which is what the framework's own tests see.
struct UiShellHooks {
    // The skill the "last skill" macro uses again.
    void (*recordLastSkillUsed)(int32_t skill) = nullptr;
    // Starts targeting of the kind (2: an object); the callback hears the pick, with picked false
    // when the targeting was cancelled, and targeting ends after it.
    void (*beginTargeting)(int32_t kind, void (*callback)(bool picked, uint32_t serial)) = nullptr;
    // Leaves the world for the main menu (the message box that waits for a logout).
    void (*logOutToMainMenu)() = nullptr;
    // Hands the object to the target callback when one waits; false when none waits.
    bool (*giveObjectToTargetCallback)(uint32_t serial) = nullptr;
    // Ends any targeting without a pick: the waiting callback is forgotten and never hears of it.
    void (*dropTargeting)() = nullptr;
};
UiShellHooks& TheUiShellHooks();
