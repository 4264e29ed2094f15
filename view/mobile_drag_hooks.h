#pragma once

class DynamicObject;

// What happens when the player drags a mobile out of the game area: the game windows pull its status
// bar off under the pointer. They fill this at start-up; empty, the drag does nothing.
struct MobileDragHooks {
    void (*mobileDraggedOut)(DynamicObject* mobile) = nullptr;
};
MobileDragHooks& TheMobileDragHooks();
