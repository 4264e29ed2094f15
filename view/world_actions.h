#pragma once

#include <cstdint>

class WorldObject;

// What a click on an object of the world does, whichever window showed it.

// The double-click action on an object; the windows that show objects call it too.
void DoubleClickObject(WorldObject* object);
// Hands a picked object (or none) to the target callback, asking first where the notoriety rules
// say so.
void DeliverTarget(WorldObject* object);
void ConfirmCriminalAction(uint32_t serial);
void ConfirmAttack(uint32_t serial);

// The serials the confirmation questions act on.
struct WorldActionState {
    uint32_t pendingTargetSerial = 0;
    uint32_t pendingAttackSerial = 0;
};
WorldActionState& TheWorldActionState();
