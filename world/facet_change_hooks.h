#pragma once

// The facet or the terrain window changed: what the world view kept of the old one goes. Its
// filler installs these at start-up; an empty hook does nothing.
struct FacetChangeHooks {
    // Deletes every graphical effect.
    void (*removeAllEffects)() = nullptr;
    // The session's view caches after a facet change (its handlers' ResetViewCaches).
    void (*resetViewCaches)() = nullptr;
};
FacetChangeHooks& TheFacetChangeHooks();
