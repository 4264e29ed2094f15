/*
 * Ties windows to the server objects they show and answers the window list's questions about an
 * object. Attaching uses one of two slots, while detaching clears whichever of the object's window
 * pointers name the window. The questions answer false or 0 for a null object.
 */
#include "world/gump_owner.h"

#include "world/container.h"

namespace {

void ForgetIfNamed(Weak<Gump>& window, const Gump* gump) {
    if (window.Get() == gump) {
        window.Reset();
    }
}

} // namespace

DynamicObject* AsServerObject(WorldObject* object) {
    // Both tests must pass before the downcast, as neither alone singles out a server object.
    return object != nullptr && object->IsStaticObject() && object->IsTransient()
               ? static_cast<DynamicObject*>(object)
               : nullptr;
}

void AttachGumpToObject(DynamicObject& object, const Weak<Gump>& gump) {
    // The first slot is tried first; a window that finds both taken is not stored.
    if (object.attachedWindow.Get() == nullptr) {
        object.attachedWindow = gump;
    } else if (object.secondWindow.Get() == nullptr) {
        object.secondWindow = gump;
    }
}

bool ObjectIsPlayer(const WorldObject* object) {
    return object != nullptr && object->IsPlayer();
}

bool ObjectIsMobile(const WorldObject* object) {
    return object != nullptr && object->IsMobile();
}

bool ObjectHasContents(const WorldObject* object) {
    return object != nullptr && object->IsContainer();
}

uint32_t ObjectSerial(const WorldObject* object) {
    const DynamicObject* serverObject = AsServerObject(const_cast<WorldObject*>(object));
    return serverObject != nullptr ? serverObject->Serial() : 0;
}

void DetachGumpFromObject(WorldObject* object, const Gump* gump) {
    // A window may outlive the object it shows when the world is thrown away without closing it.
    if (object == nullptr || !IsValidObject(object)) {
        return;
    }
    DynamicObject* serverObject = AsServerObject(object);
    if (serverObject == nullptr || gump == nullptr) {
        return;
    }
    ForgetIfNamed(serverObject->statusBar, gump);
    ForgetIfNamed(serverObject->attachedWindow, gump);
    ForgetIfNamed(serverObject->secondWindow, gump);
    ForgetIfNamed(serverObject->namePlate, gump);
    // The container window is a member of Container, so the cast waits for this test.
    if (serverObject->IsContainer()) {
        ForgetIfNamed(static_cast<Container*>(serverObject)->window, gump);
    }
}
