#pragma once

#include <cstdint>

// What the game windows do while the pointer rests on a server object in the world view: its
// property list is shown after the hover delay. The windows fill this at start-up; empty, nothing
// is shown.
struct ObjectHoverHooks {
    void (*objectHovered)(uint32_t serial) = nullptr;
};
ObjectHoverHooks& TheObjectHoverHooks();
