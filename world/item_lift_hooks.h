#pragma once

class Gump;

// What the windows floor is told when an item is lifted out of a container: the container's window
// draws its items into a picture of its own, which must show the item gone at once.
struct ItemLiftHooks {
    void (*liftedOutOfWindow)(Gump* window) = nullptr;
};

// Filled by the windows floor at start-up.
ItemLiftHooks& TheItemLiftHooks();
