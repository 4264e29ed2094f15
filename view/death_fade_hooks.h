#pragma once

// What happens halfway through the death fade: the game windows tell the player. They fill this at
// start-up; empty, the fade runs on in silence.
struct DeathFadeHooks {
    void (*deathFadeHalfway)() = nullptr;
};
DeathFadeHooks& TheDeathFadeHooks();
