#pragma once

#include <cstdint>

class Mobile;
class WorldObject;

// What a click on an object of the world does, whichever window showed it.

// The double-click action on an object; the windows that show objects call it too.
void DoubleClickObject(WorldObject* object);
// Hands a picked object (or none) to the target callback, asking first where the notoriety rules
// say so.
void DeliverTarget(WorldObject* object);
// Whether picking the mobile from a window first asks the criminal question: a harmful target on an
// innocent, or a beneficial one on a mobile that may be attacked, where the facet's rules hold.
bool TargetNeedsCriminalQuestion(Mobile& mobile);
// Ends targeting and asks; a yes hands the mobile to the target callback, a no cancels the target.
void AskBeforeTargeting(Mobile& mobile);
void ConfirmCriminalAction(uint32_t serial);
void ConfirmAttack(uint32_t serial);
// Whether the server offers context menus: the character list says so, or an edit server is set.
bool ContextMenusAllowed();
// Asks the server for the object's context menu, closing one already open.
void RequestContextMenu(uint32_t serial);

// The serials the confirmation questions act on.
struct WorldActionState {
    uint32_t pendingTargetSerial = 0;
    uint32_t pendingAttackSerial = 0;
};
WorldActionState& TheWorldActionState();
