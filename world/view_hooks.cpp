#include "world/view_hooks.h"

WorldViewHooks& TheWorldViewHooks() {
    static WorldViewHooks hooks;
    return hooks;
}

void InvalidateWorldObject(WorldObject* object) {
    if (auto hook = TheWorldViewHooks().invalidateWorldObject) {
        hook(object);
    }
}

void InvalidateLightArea(WorldObject* object) {
    if (auto hook = TheWorldViewHooks().invalidateLightArea) {
        hook(object);
    }
}

int32_t GetGlobalLightLevel() {
    auto hook = TheWorldViewHooks().globalLightLevel;
    return hook != nullptr ? hook() : 0;
}

void SetGlobalLightLevel(int32_t level) {
    if (auto hook = TheWorldViewHooks().setGlobalLightLevel) {
        hook(level);
    }
}

WorldObject* PickObjectAtScreen(int32_t x, int32_t y, bool skipLand) {
    auto hook = TheWorldViewHooks().pickObjectAtScreen;
    return hook != nullptr ? hook(x, y, skipLand) : nullptr;
}

void RemoveEffectsBoundTo(const WorldObject* object) {
    if (auto hook = TheWorldViewHooks().removeEffectsBoundTo) {
        hook(object);
    }
}

void ForgetViewObject(const WorldObject* object) {
    if (auto hook = TheWorldViewHooks().forgetViewObject) {
        hook(object);
    }
}

bool IsEffectSequenceOpen() {
    auto hook = TheWorldViewHooks().isEffectSequenceOpen;
    return hook != nullptr && hook();
}

void AppendToEffectSequence(uint8_t typeCode, std::span<const uint8_t> record) {
    if (auto hook = TheWorldViewHooks().appendToEffectSequence) {
        hook(typeCode, record);
    }
}

void AnimationList::Add(Mobile* mobile) {
    if (auto hook = TheWorldViewHooks().addToAnimationList) {
        hook(mobile);
    }
}

bool AnimationList::Remove(Mobile* mobile, bool release) {
    auto hook = TheWorldViewHooks().removeFromAnimationList;
    return hook != nullptr && hook(mobile, release);
}

void InvalidateObjectsOnRangeChange(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX, int32_t newY,
                                    int32_t newRange, bool forced) {
    if (auto hook = TheWorldViewHooks().invalidateObjectsOnRangeChange) {
        hook(oldX, oldY, oldRange, newX, newY, newRange, forced);
    }
}

void NamePlateFollowObject(Gump* namePlate) {
    if (auto hook = TheWorldViewHooks().namePlateFollowObject) {
        hook(namePlate);
    }
}
