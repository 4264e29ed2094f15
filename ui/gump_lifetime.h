#pragma once

class Gump;
class WorldObject;

// Closes a window as its destruction would.
void DestroyGump(Gump* gump);
// A window whose owner object is the object forgets it.
void ClearGumpOwnerIf(Gump* gump, const WorldObject* object);
// Destroys every window whose owner object is the object.
void DestroyGumpsOwnedBy(const WorldObject* object);
