#pragma once

class WorldObject;

// An object leaves the world: the world view lets go of what it holds of it. The view fills these
// at start-up; an empty hook does nothing.
struct ObjectGoneHooks {
    // Deletes every graphical-effect window bound to the object.
    void (*removeEffectsBoundTo)(const WorldObject* object) = nullptr;
    // The world view window forgets a pointer it keeps to the object.
    void (*forgetViewObject)(const WorldObject* object) = nullptr;
};
ObjectGoneHooks& TheObjectGoneHooks();
