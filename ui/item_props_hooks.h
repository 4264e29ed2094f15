#pragma once

// The hover item-properties window, as the window list drives it. The game windows fill these at
// start-up; an empty hook does nothing.
struct ItemPropsHooks {
    void (*hideItemProps)() = nullptr;
    void (*tickItemProps)() = nullptr;
};
ItemPropsHooks& TheItemPropsHooks();
