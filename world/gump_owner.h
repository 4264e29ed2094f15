#pragma once

#include "core/live_objects.h"

#include <cstdint>

class DynamicObject;
class Gump;
class WorldObject;

// The server object behind a world object; null for land, statics and effects.
DynamicObject* AsServerObject(WorldObject* object);
// The object keeps the window in its first free window slot, so the window closes when the object
// leaves the world.
void AttachGumpToObject(DynamicObject& object, const Weak<Gump>& gump);

// What the window list asks of the world object a window shows.
bool ObjectIsPlayer(const WorldObject* object);
bool ObjectIsMobile(const WorldObject* object);
// A container, corpse or mobile.
bool ObjectHasContents(const WorldObject* object);
uint32_t ObjectSerial(const WorldObject* object);
// The object forgets the window: its window pointer and, for an object with contents, its
// container-window pointer when they name it.
void DetachGumpFromObject(WorldObject* object, const Gump* gump);
