#pragma once

#include <cstdint>

class Gump;
class WorldObject;

// What the window list asks of the world object a window shows.
bool ObjectIsPlayer(const WorldObject* object);
bool ObjectIsMobile(const WorldObject* object);
// A container, corpse or mobile.
bool ObjectHasContents(const WorldObject* object);
uint32_t ObjectSerial(const WorldObject* object);
// The object forgets the window: its window pointer and, for an object with contents, its
// container-window pointer when they name it.
void DetachGumpFromObject(WorldObject* object, const Gump* gump);
