#pragma once

// What the data tables ask of the world model when a tile's flags change or the animation clock
// steps. The world fills these at start-up; an empty hook does nothing, which is what the data
// tables' own tests see.
struct ResourcesWorldHooks {
    // The world's RebuildLightAndAnimatedLists and StepAnimatedObjects, when the world is there.
    void (*rebuildLightAndAnimatedLists)() = nullptr;
    void (*stepAnimatedObjects)() = nullptr;
};
ResourcesWorldHooks& TheResourcesWorldHooks();
