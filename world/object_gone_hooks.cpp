#include "world/object_gone_hooks.h"

#include "core/hook_tables.h"

ObjectGoneHooks& TheObjectGoneHooks() {
    return HookTable<ObjectGoneHooks>();
}

void RemoveEffectsBoundTo(const WorldObject* object) {
    if (auto hook = TheObjectGoneHooks().removeEffectsBoundTo) {
        hook(object);
    }
}

void ForgetViewObject(const WorldObject* object) {
    if (auto hook = TheObjectGoneHooks().forgetViewObject) {
        hook(object);
    }
}
