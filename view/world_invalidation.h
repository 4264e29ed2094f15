#pragma once

class WorldObject;

// Adds the screen rectangle of a placed object to the view's dirty rectangles; nothing for an
// object that is not placed.
void InvalidateWorldObject(WorldObject* object);
// Invalidates the screen rectangle the object's light picture covers.
void InvalidateLightArea(WorldObject* object);
