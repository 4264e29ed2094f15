#pragma once

class WorldObject;

// Deletes every graphical-effect window bound to the object.
void RemoveEffectsBoundTo(const WorldObject* object);
// The world view window forgets a pointer it keeps to the object.
void ForgetViewObject(const WorldObject* object);
