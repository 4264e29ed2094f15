#pragma once

class Gump;

// The player lifted an item: the windows that follow the pointer with it. The game windows fill
// these at start-up; an empty hook does nothing.
struct LiftWindowHooks {
    // The window that follows the pointer with the lifted item; it reads the world model's
    // LiftedItemState and becomes the dragged-object window.
    void (*createDragWindow)() = nullptr;
    // The amount window a lift opened follows the pointer by its centre until the button is released.
    void (*followPointerWithAmountWindow)(Gump* window) = nullptr;
};
LiftWindowHooks& TheLiftWindowHooks();
