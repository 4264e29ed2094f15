#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class Gump;

// What the window list asks of the world view. The view fills these at start-up; an empty hook does
// nothing (or answers the value named beside it), which is what the window list's own tests see.
struct UiViewHooks {
    // Drops the background picture and redraws the view whole.
    void (*resetViewBackground)() = nullptr;
    // Advances the animations of the world view once per presented frame.
    void (*tickViewAnimations)() = nullptr;
    // The plates of the all-names overlay: over at most 100 objects in view, newest first, each linked at
    // the front of the window list; the serial and plate of each.
    std::vector<std::pair<uint32_t, Gump*>> (*makeNamePlatesInView)() = nullptr; // empty: none
};
UiViewHooks& TheUiViewHooks();
