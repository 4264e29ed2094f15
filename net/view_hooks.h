#pragma once

// What the network core asks of the world view. The view fills this at start-up; an empty hook
// does nothing.
struct NetViewHooks {
    // The view's DrawGameScreen, while a lost connection holds the main loop.
    void (*drawGameScreen)() = nullptr;
};
NetViewHooks& TheNetViewHooks();
