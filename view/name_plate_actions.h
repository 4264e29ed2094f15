#pragma once

#include <cstdint>

class WorldObject;

// What a click on a name plate does with its object.
class NamePlateActions {
  public:
    virtual ~NamePlateActions() = default;

    virtual void DragObject(WorldObject* object) const = 0;
    virtual void DoubleClickObject(WorldObject* object) const = 0;
    virtual void DeliverTarget(WorldObject* object) const = 0;
    virtual void RequestContextMenu(uint32_t serial) const = 0;
};

// The actions the plates take now: the world view window's own from when it is made, which then
// outlive their use. Until then, and after a fresh process state, a click does nothing.
const NamePlateActions& TheNamePlateActions();
void UseNamePlateActions(const NamePlateActions& actions);
