#pragma once

class WorldObject;

// An object leaves the world: the world view lets go of what it holds of it. The view fills these
// at start-up; an empty hook does nothing.
struct ObjectGoneHooks {
    void (*removeEffectsBoundTo)(const WorldObject* object) = nullptr;
    void (*forgetViewObject)(const WorldObject* object) = nullptr;
};
ObjectGoneHooks& TheObjectGoneHooks();

// Deletes every graphical-effect window bound to the object.
void RemoveEffectsBoundTo(const WorldObject* object);
// The world view window forgets a pointer it keeps to the object.
void ForgetViewObject(const WorldObject* object);
